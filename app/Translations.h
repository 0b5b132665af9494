#pragma once

// The program speaks Chinese whatever the environment's locale: before the application object
// exists, makes zh_CN Qt's system locale (which its file dialogs read for dates) and the default
// locale (which the program's own texts of dates read).
void UseChineseLocale();

// Qt's own texts (standard buttons, file dialogs) in Chinese, as the rest of the program: loads
// Qt's Chinese translation from the translations folder installed beside the program, else
// from Qt's own folder, and the few of Qt's texts that translation lacks. True when it was loaded.
bool LoadQtTranslations();
