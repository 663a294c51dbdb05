/*
 * Checks the preferences dialog's values and converts its date and day fields. checkUserForm runs
 * the name, then the password rules, then the retype, and returns the first problem with its
 * message and field. The two readers return an empty optional for blank text and throw
 * ConversionError for text that does not convert.
 */
#include "userrules.h"

#include "password.h"

#include <base/dates.h>
#include <base/error.h>

namespace users {

bool keepsStoredPassword(const UserForm &f)
{
    // All four must hold: password on, one stored, and both fields empty; typing only the retype
    // no longer keeps it.
    return f.ativarSenha && f.hasStoredPassword && f.senha.isEmpty() && f.redigitar.isEmpty();
}

std::optional<FormProblem> checkUserForm(const UserForm &f)
{
    if (f.nome.trimmed().isEmpty())
        return FormProblem{"O \"Nome do Usuário\"\r\ndeve ser preenchido!", "DBEditNome"};
    // With the password off, or kept, the typed fields are never checked: {"Ana", false, "a", "b"}
    // passes.
    if (!f.ativarSenha || keepsStoredPassword(f))
        return std::nullopt;
    switch (checkPassword(f.senha)) {
    case PasswordProblem::TooShort:
        return FormProblem{"A Senha deve ter pelo\r\nmenos 4 caracteres. Verifique!",
                           "DBEditSenha"};
    case PasswordProblem::BadCharacters:
        return FormProblem{"Para a Senha são permitidos apenas letras e dígitos!\r\nVocê não pode "
                           "usar espaços e caracteres especiais.\r\nEscolha outra senha!",
                           "DBEditSenha"};
    case PasswordProblem::None:
        break;
    }
    // Compared upper-cased: "AbCd1" and "aBcD1" both become "ABCD1", matching verifyPassword's
    // case-insensitive check.
    if (f.senha.toUpper() != f.redigitar.toUpper())
        return FormProblem{"A Redigitação da Senha não\r\nconfere com a Senha. Verifique!",
                           "EditSenha"};
    return std::nullopt;
}

std::optional<QDate> readFechadoAte(const QString &text)
{
    const QString t = text.trimmed();
    // The text "/  /" also counts as no date, like blank text.
    if (t.isEmpty() || t == "/  /")
        return std::nullopt;
    const QDate d = base::parseDate(t);
    if (!d.isValid())
        QUORVILA_THROW(base::ConversionError, base::invalidDateText(t));
    return d;
}

std::optional<int> readProxDias(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Trimming comes first, so " 15 " gives 15, while "1,5" fails toInt and throws.
    const int n = t.toInt(&ok);
    if (!ok)
        QUORVILA_THROW(base::ConversionError,
                       QString("'%1' não é um valor inteiro válido. Verifique!").arg(t));
    return n;
}

} // namespace users
