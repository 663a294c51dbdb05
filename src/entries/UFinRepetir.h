// TFormFinRepetir, "Repetir Lançamento": asks how an entry repeats (every month on its day, every
// N months, every week, every year), from which date and how many times or up to which date,
// and the history with its placeholders; lists the dates it will create as the fields change,
// and on "Gravar" creates them as unconfirmed entries in one go. The rules are repeat.h's.
#pragma once

#include "repeat.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace data {
class TDM;
}

namespace entries {

class TFormFinRepetir : public QDialog
{
    Q_OBJECT
public:
    // `source` is the entry to repeat (its history as the template the user starts from),
    // `entryDate` its date, which sets the default first date.
    TFormFinRepetir(data::TDM &dm, const RepeatSource &source, const QDate &entryDate,
                    QWidget *parent = nullptr);

    // What "Gravar" created; count 0 when nothing was.
    const RepeatResult &result() const { return m_result; }
    // The dates the fields ask for now, or the problem with them.
    RepeatDates plannedDates() const;

private:
    void build();
    RepeatPlan plan() const;
    RepeatSource source() const;
    void kindChanged();
    void showDates();
    void BtOkClick();

    data::TDM &m_dm;
    RepeatSource m_source;
    QDate m_entryDate;
    RepeatResult m_result;
    bool m_firstTyped = false; // the user chose the first date: a new kind keeps it

    QComboBox *ComboRepeticao = nullptr;
    QSpinBox *SpinMeses = nullptr;
    QDateEdit *EditPrimeira = nullptr;
    QRadioButton *RadioVezes = nullptr, *RadioAte = nullptr;
    QSpinBox *SpinVezes = nullptr;
    QDateEdit *EditAte = nullptr;
    QLineEdit *EditHsto = nullptr;
    QListWidget *ListDatas = nullptr;
    QLabel *LabelNR = nullptr;
    QPushButton *BtOk = nullptr, *BtCancel = nullptr;
};

} // namespace entries
