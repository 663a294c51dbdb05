// The one typing rule of the amount fields, as plain text logic: digits and one decimal comma,
// the "." key giving the comma (so the numeric keypad works) and a limit on the decimals. A comma
// that came from the "." key and then gets a third digit after it was a thousands separator
// ("2.500" is two thousand five hundred): it is read so and the typing goes on. The widgets that
// feed keys to this rule live in keyfilters.h.
#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace base {

struct AmountKeyRule
{
    int decimals = 2;    // digits allowed after the comma; negative for no limit
    bool regroup = true; // a "."-comma followed by a third digit was a thousands separator
    // The text is an arithmetic expression ("2,5+1.234"): the rule applies to the number at the
    // caret, between the operators + - * /, and leaves the rest of the text alone.
    bool expression = false;
};

// A field's text, its selection (the caret when `selLength` is 0) and whether its comma was
// typed with the "." key.
struct AmountTyping
{
    QString text;
    int selStart = 0;
    int selLength = 0;
    bool commaFromDot = false;

    bool operator==(const AmountTyping &) const = default;
};

// The field after typing `key` over its selection. `key` is a digit, "," or "."; anything else,
// a second comma (in the number, for an expression), or a digit after the comma beyond
// `rule.decimals` is refused (nullopt) and the field stays as it was. The result has no
// selection; its caret follows the typed key.
std::optional<AmountTyping> typeAmountKey(const AmountTyping &field, QChar key,
                                          const AmountKeyRule &rule);

} // namespace base
