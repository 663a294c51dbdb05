/*
 * Keeps a line edit and one table field in step: typing calls store, which writes into the record
 * only while the table inserts or edits, and the table's currentChanged calls load unless the
 * change came from this edit's own store. That flag stops the text, and so the caret, from being
 * reset mid-typing.
 */
#include "fieldedit.h"

#include <base/application.h>

#include <data/table.h>

#include <QScopeGuard>

namespace accounts {

FieldEdit::FieldEdit(data::Table *table, const QString &field, QWidget *parent)
    : QLineEdit(parent), m_table(table), m_field(field)
{
    // store throws for text the field's type cannot take, so it runs inside base::guarded rather
    // than letting the exception leave the signal handler.
    connect(this, &QLineEdit::textEdited, this, [this] { base::guarded([this] { store(); }); });
    connect(m_table, &data::Table::currentChanged, this, [this] {
        if (!m_storing)
            load();
    });
}

void FieldEdit::load()
{
    const QString v = m_table->isActive() ? m_table->asString(m_field) : QString();
    if (text() != v)
        setText(v);
}

void FieldEdit::store()
{
    using State = data::Table::State;
    if (m_table->state() != State::Insert && m_table->state() != State::Edit)
        return;
    m_storing = true;
    const auto restore = qScopeGuard([this] { m_storing = false; });
    m_table->setValue(m_field, text());
}

} // namespace accounts
