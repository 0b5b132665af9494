#pragma once

// Qt's own texts (standard buttons, file dialogs) in Chinese, as the rest of the program: loads
// Qt's Chinese translation from the translations folder installed beside the program, else
// from Qt's own folder. True when it was loaded.
bool LoadQtTranslations();
