#pragma once

#include "schema/SchemaUpdate.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// The small window shown while an older database is brought up to the shipped schema (the
// balance fill of a large database takes seconds): what is being done, and which step of how many.
class TSchemaUpdate_Form : public QDialog {
    Q_OBJECT
public:
    explicit TSchemaUpdate_Form(bool fills, QWidget *parent = nullptr);
    // Step `done` of `total` begins (or, with done == total, the last one ended).
    void setStep(int done, int total, const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QLabel *Lbl_Task;
    QLabel *Lbl_Step;
    QProgressBar *ProgressBar;
};

// Runs `plan` on a connection of its own opened like `connection`, on a worker thread, while
// the window above is shown and painted; the program's connection is left idle meanwhile.
// Without a widget application the plan runs on `connection` itself. Returns what was done;
// throws DbError (nothing changed) when the database refuses.
QStringList RunSchemaUpdate(mv::Connection &connection, const mv::SchemaPlan &plan);
