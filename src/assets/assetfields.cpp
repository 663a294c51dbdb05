/*
 * Builds the line edits that the asset screens share and reads their text. Each factory sets a
 * field's length, alignment and accepted characters. The reading functions turn a field's text
 * into a date, an amount, or the message that refuses it. Date and amount parsing both go through
 * the entries module, so these fields read text the way the entry editor does.
 */
#include "assetfields.h"

#include <base/dates.h>
#include <base/format.h>
#include <base/keyfilters.h>
#include <entries/entryrules.h>
#include <entries/valoredit.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace assets {

QLineEdit *makeValorEdit(const char *objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    // Thirty characters, right-aligned; the ValorValidator decides which characters and decimals
    // are accepted.
    e->setMaxLength(30);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new entries::ValorValidator(e));
    // The operator keys that open the entries' arithmetic box have no meaning here.
    new entries::ValorKeys(e, [] { QApplication::beep(); });
    return e;
}

QLineEdit *makeDateEdit(const char *objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    // Ten characters hold exactly a "dd/MM/yyyy" date, and the validator lets only digits and
    // slashes through.
    e->setMaxLength(10);
    e->setValidator(new base::CharsetValidator("0-9/", e));
    e->setMaximumWidth(90);
    return e;
}

QLineEdit *makeCatEdit(const char *objectName, bool blanks, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    if (!blanks)
        e->setMaxLength(2);
    e->setValidator(new base::CharsetValidator(blanks ? "0-9 " : "0-9", e));
    return e;
}

std::optional<QString> dateProblem(const QString &text)
{
    return entries::dateTextProblem(text);
}

std::optional<QString> valorProblem(const QString &text, const QString &fieldName)
{
    const std::optional<base::Money> v = entries::valorFromText(text);
    if (!v)
        return QString("'%1' não é um número válido para o campo '%2'.\r\nLembre-se de não "
                       "digitar o separador de milhar")
            .arg(text, fieldName);
    // A readable amount is still refused when its centavos fall outside base::amountInRange.
    if (!base::amountInRange(v->centavos()))
        return base::maxAmountText();
    return std::nullopt;
}

QDate dateOf(const QString &text)
{
    // Blank or all-space text gives an invalid date without parsing; any other text goes to
    // base::parseDate.
    return text.trimmed().isEmpty() ? QDate() : base::parseDate(text);
}

base::Money valorOf(const QString &text)
{
    // Unreadable text reads as zero, so callers run valorProblem first when they must tell the two
    // apart.
    return entries::valorFromText(text).value_or(base::Money());
}

QString valorText(base::Money m)
{
    return base::formatMoney(m);
}

QLabel *caption(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

} // namespace assets
