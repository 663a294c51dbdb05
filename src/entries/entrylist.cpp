/*
 * Helpers over plain strings and dates: they strip import marks from a copied entry, tell a typed
 * code from a typed date, and build the texts of the delete and repetition messages. None of them
 * touches tables or widgets. The delete texts share describe, so every question shows the date,
 * history and amount the same way.
 */
#include "entrylist.h"

#include <base/dates.h>
#include <base/format.h>

#include <QRegularExpression>

namespace entries {

QString cleanNumDoc(const QString &numDoc)
{
    // Only a prefix at the very start is dropped, and trimming happens either way, so "[I] 123 "
    // becomes "123".
    return (numDoc.startsWith("[I]") ? numDoc.mid(3) : numDoc).trimmed();
}

QString cleanObs(const QString &obs)
{
    const int p = obs.indexOf("[OFX");
    // Only the first "[OFX" counts, and its closing bracket must sit ten characters after it; e.g.
    // for "ab[OFX123456]cd", p is 2 and obs[12] is ']', so the result is "abcd".
    if (p < 0 || p + 10 >= obs.size() || obs[p + 10] != ']')
        return obs;
    return obs.left(p) + obs.mid(p + 11);
}

FindTarget parseFindText(const QString &text, int currentYear)
{
    static const QRegularExpression integer("^\\s*\\d+\\s*$");
    // Digits with optional blanks around them form a code; if toLongLong fails, the text goes on
    // to the date test.
    if (integer.match(text).hasMatch()) {
        bool ok = false;
        const qint64 code = text.trimmed().toLongLong(&ok);
        if (ok)
            return FindCode{code};
    }
    QString t = text;
    // A single slash means day and month only, so "15/3" is parsed with "/" and currentYear
    // appended.
    if (t.count('/') == 1)
        t += "/" + QString::number(currentYear);
    const QDate d = base::parseDate(t);
    if (d.isValid())
        return FindDate{d};
    // Checked only after the date parse: blank text gets the prompt with clearField set, and any
    // other failure quotes the text and keeps it.
    if (text.trimmed().isEmpty())
        return FindInvalid{"Por favor, digite o Código ou\r\na Data que deseja Localizar!", true};
    return FindInvalid{"'" + text + "' não é um Código válido e" + "\r\n" +
                       "também não é uma Data válida!" + "\r\n" + "Por favor, verifique."};
}

static QString describe(const QDate &data, const QString &hsto, base::Money valor)
{
    return "Data: " + base::formatDate(data) + "\r\n" + "Histórico: " + hsto + "\r\n" +
           "Valor: " + base::formatMoney(valor);
}

QString closedDeleteText(const QDate &data, const QString &hsto, base::Money valor,
                         const QDate &fechadoAte)
{
    return "Este lançamento não pode ser excluído!\r\n\r\n" + describe(data, hsto, valor) + "\r\n" +
           "\r\n" + "Período até " + base::formatDate(fechadoAte) + " fechado!" + "\r\n" +
           "Alterações não permitidas!";
}

QString deleteQuestionText(const QDate &data, const QString &hsto, base::Money valor)
{
    return "Excluir lançamento?\r\n\r\n" + describe(data, hsto, valor);
}

QString repeatDeleteQuestionText(const QDate &data, const QString &hsto, base::Money valor,
                                 const QString &mark, int later)
{
    // A later of exactly 1 picks the singular sentence; any other count uses the plural with the
    // number.
    return deleteQuestionText(data, hsto, valor) + "\r\n\r\n" + "Este lançamento é da repetição " +
           mark + ", que tem\r\n" +
           (later == 1 ? QString("mais 1 lançamento não confirmado depois dele.")
                       : QString("mais %1 lançamentos não confirmados depois dele.").arg(later)) +
           "\r\n\r\n" + "Excluir só este, ou este e os seguintes?" + "\r\n" +
           "(Lançamentos confirmados nunca são excluídos assim.)";
}

QString repeatCreatedText(int count, const std::vector<QDate> &dates, const QString &mark)
{
    QString when;
    // With no dates the date clause is left out; one date gives " em " and that date; more give
    // the first and last elements as a range, in the vector's order.
    if (!dates.empty())
        when = dates.size() == 1 ? " em " + base::formatDate(dates.front())
                                 : ", de " + base::formatDate(dates.front()) + " a " +
                                       base::formatDate(dates.back());
    const bool one = count == 1;
    return "Ok. " + QString::number(count) +
           (one ? QString(" lançamento não confirmado criado")
                : QString(" lançamentos não confirmados criados")) +
           when + "." + "\r\n" + "Para facilitar a identificação, foi adicionado o código" +
           "\r\n" + mark + " no campo Anotação" + (one ? QString(".") : QString(" de cada um.")) +
           "\r\n\r\n" + (one ? QString("Ele aparece") : QString("Eles aparecem")) +
           " em \"Próximos Dias\" quando chegar a data.";
}

} // namespace entries
