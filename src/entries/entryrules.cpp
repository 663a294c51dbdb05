/*
 * Checks and messages behind the entry editor, over plain values only. checkEntry runs the date
 * check, then checkEntryAccounts (the same account checks other screens use), then the amount and
 * history checks, and returns only the first problem with the field to send the user back to. The
 * leave-field helpers dateTextProblem and valorTextProblem are the ones the save calls, so a field
 * refused on leaving gives the same text at save. dateShade picks a warning shade for the date
 * field and dateShadeColour maps it to a colour.
 */
#include "entryrules.h"

#include "period.h"

#include <base/dates.h>
#include <base/format.h>

namespace entries {

int accountGroup(qint64 codRed)
{
    // The padding makes a code under 100 read as group 0: 11 gives "011", group 0; 215 gives 2. A
    // code of four or more digits is not padded, so its own first digit is taken.
    const QString three = QString("%1").arg(codRed, 3, 10, QChar('0'));
    return three[0].digitValue();
}

std::optional<base::Money> valorFromText(const QString &text)
{
    QString t = text;
    // Separators are removed before the emptiness test, so an empty, blank or separators-only text
    // counts as zero.
    t.remove(base::kThousandSeparator);
    if (t.trimmed().isEmpty())
        return base::Money();
    return base::parseMoney(t);
}

std::optional<QString> dateTextProblem(const QString &text)
{
    // An empty date is no problem on leaving the field; checkDate refuses it at save with its own
    // message.
    if (text.trimmed().isEmpty() || base::parseDate(text).isValid())
        return std::nullopt;
    return base::invalidDateText(text);
}

std::optional<QString> valorTextProblem(const QString &text)
{
    // There are two refusals: a text that converts but is out of range gets the maximum message; a
    // text that does not convert gets the format message.
    if (const auto valor = valorFromText(text)) {
        if (base::amountInRange(valor->centavos()))
            return std::nullopt;
        return "O \"Valor\" do lançamento está acima do máximo permitido!\r\n" +
               base::maxAmountText();
    }
    return QString("'%1' não é um número válido para o campo '%2'.\r\nLembre-se de não digitar "
                   "o separador de milhar")
        .arg(text, "Valor");
}

QString unknownAccountMessage(EntryField field)
{
    // Any field other than CtaDeb is named as the origin account.
    const QString name = field == EntryField::CtaDeb ? "Conta Destino" : "Conta Origem";
    return "Este código de \"" + name + "\"\r\né inexistente. Redigite!";
}

QString closedDateMessage(const QDate &fechadoAte)
{
    return "Lançamento nesta data não permitido!\r\n\r\nPeríodo até " +
           base::formatDate(fechadoAte, "dd/MM/yyyy") + " não pode ser alterado," + "\r\n" +
           "conforme a Data de Permissão de Alterações informada" + "\r\n" +
           "nas Preferências do Usuário. Para alterar, acesse o menu" + "\r\n" +
           "Usuários/Informações e Preferências do Usuário!";
}

QString hstoNotFoundMessage()
{
    return "Código de \"Histórico\" não foi encontrado!";
}

static std::optional<EntryProblem> checkDate(const EntryInput &in, const EntryContext &c)
{
    if (in.dataText.trimmed().isEmpty())
        return EntryProblem{EntryField::Data, "Você precisa digitar\r\na \"Data\" do lançamento!"};
    if (const auto p = dateTextProblem(in.dataText))
        return EntryProblem{EntryField::Data, *p};
    // The closed-until date is applied only while the panel is enabled, so an entry that is only
    // shown may carry any date.
    if (c.panelEnabled && entryClosed(base::parseDate(in.dataText), c.fechadoAte))
        return EntryProblem{EntryField::Data, closedDateMessage(c.fechadoAte)};
    return std::nullopt;
}

std::optional<EntryProblem> checkEntryAccounts(const EntryInput &in)
{
    // Emptiness is tested before knownness, so a blank code gets "deve ser preenchida" and never
    // the unknown-code message.
    if (in.ctaDeb <= 0)
        return EntryProblem{EntryField::CtaDeb, "\"Conta Destino\" deve ser preenchida!"};
    if (in.ctaCred <= 0)
        return EntryProblem{EntryField::CtaCred, "\"Conta Origem\" deve ser preenchida!"};
    // An entry must never name an account the chart does not have, even when its code was
    // never typed in this editor (an entry opened with a code that has since gone).
    if (!in.ctaDebKnown)
        return EntryProblem{EntryField::CtaDeb, unknownAccountMessage(EntryField::CtaDeb)};
    if (!in.ctaCredKnown)
        return EntryProblem{EntryField::CtaCred, unknownAccountMessage(EntryField::CtaCred)};
    // Double entry allows balance->balance, balance->expense and income->balance only.
    const int deb = accountGroup(in.ctaDeb), cred = accountGroup(in.ctaCred);
    if (deb == 1)
        return EntryProblem{EntryField::CtaDeb,
                            "\"Conta Destino\" não pode ser uma conta de Receita (1.xx.xx).\r\n"
                            "Digite uma conta de Despesa ou uma conta de Saldo!"};
    if (cred == 2)
        return EntryProblem{EntryField::CtaCred,
                            "\"Conta Origem\" não pode ser uma conta de Despesa (2.xx.xx).\r\n"
                            "Digite uma conta de Receita ou uma conta de Saldo!"};
    if (deb == 2 && cred == 1)
        return EntryProblem{EntryField::CtaDeb, "A \"Conta Destino\" ou a \"Conta Origem\"\r\n"
                                                "precisa ser uma conta de Saldo (0.xx.xx)."};
    return std::nullopt;
}

std::optional<EntryProblem> checkEntry(const EntryInput &in, const EntryContext &c)
{
    if (auto p = checkDate(in, c))
        return p;
    if (auto p = checkEntryAccounts(in))
        return p;
    if (const auto p = valorTextProblem(in.valorText))
        return EntryProblem{EntryField::Valor, *p};
    // This is reached only after valorTextProblem passed, so the optional holds a value. An empty
    // text is zero here and is refused as not above zero.
    if (*valorFromText(in.valorText) <= base::Money())
        return EntryProblem{EntryField::Valor,
                            "O \"Valor\" do lançamento\r\ndeve ser maior que zero!"};
    if (in.hsto.trimmed().isEmpty())
        return EntryProblem{EntryField::Hsto,
                            "O \"Histórico/Descrição do Lançamento\"\r\ndeve ser preenchido!"};
    return std::nullopt;
}

DateShade dateShade(const DateShadeInput &in)
{
    // Closed outranks every other shade, and it is tested before the validity check below.
    if (in.data.isValid() && in.panelEnabled && entryClosed(in.data, in.fechadoAte))
        return DateShade::Closed;
    const DateRange month = CalcularMes(in.data);
    if (!in.data.isValid() || in.dataText == in.openingText || month.ini == in.dtIni)
        return DateShade::Normal;
    // Example with the period starting 01/03: a date in November of the year before has a month
    // starting 01/11, 120 days earlier, so it is Far.
    if (in.dtIni.isValid() && month.ini.daysTo(in.dtIni) > 100)
        return DateShade::Far;
    // Example with the period ending 31/03: a date of 15/08 has a month ending 31/08, 153 days
    // later, so it is Far. A date of 15/05 ends 61 days later, so it is Other.
    if (in.dtFim.isValid() && in.dtFim.daysTo(month.fim) > 100)
        return DateShade::Far;
    return DateShade::Other;
}

QString dateShadeColour(DateShade s)
{
    switch (s) {
    case DateShade::Closed:
        return "#FFFF00";
    case DateShade::Far:
        return "#FFFFB0";
    case DateShade::Other:
        return "#F4F4F4";
    case DateShade::Normal:
        break;
    }
    // Normal falls out of the switch to white.
    return "#FFFFFF";
}

} // namespace entries
