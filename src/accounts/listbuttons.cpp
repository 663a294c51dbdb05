/*
 * Builds the button sets shared by the list screens and their editors. makeListButtons creates the
 * list's buttons, each with a fixed object name, and stacks them in one vertical box.
 * makeEditorButtons builds the editor's row of help, save and cancel. Both help buttons get their
 * help tag through base::wireHelp.
 */
#include "listbuttons.h"

#include "mnemonicbutton.h"

#include <base/helptag.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

// Buttons are created without a parent; adding them to a layout later reparents them to that
// layout's widget.
static QPushButton *button(const QString &caption, const QString &name, const QString &hint = {})
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

ListButtons makeListButtons(const ListButtonTexts &t)
{
    ListButtons b;
    // Only the new button's caption and the tooltips of the four file buttons vary per screen;
    // every other caption is fixed.
    b.novo = button(t.novo, "BtNovo");
    b.editar = button("&Editar", "BtEditar");
    b.excluir = button("E&xcluir", "BtExcluir");
    b.csv = button("Salvar CSV", "BtSaveCSV", t.csvHint);
    b.print = button("Imprimir", "BtPrint", t.printHint);
    b.import = button("Importar", "BtImport", t.importHint);
    b.exportB = button("Exportar", "BtExport", t.exportHint);
    b.help = button("Ajuda", "BtFinHelp");
    base::wireHelp(b.help, t.helpTag);
    b.fechar = button("Fechar", "BtFechar");

    b.box = new QWidget;
    auto *l = new QVBoxLayout(b.box);
    // Layout order: the three editing buttons, a 16-pixel gap, the four file buttons, then a
    // stretch that pushes help and close to the bottom.
    l->setContentsMargins(0, t.topMargin, 0, 0);
    for (QPushButton *p : {b.novo, b.editar, b.excluir})
        l->addWidget(p);
    l->addSpacing(16);
    for (QPushButton *p : {b.csv, b.print, b.import, b.exportB})
        l->addWidget(p);
    l->addStretch();
    l->addWidget(b.help);
    l->addWidget(b.fechar);
    return b;
}

EditorButtons makeEditorButtons(int helpTag)
{
    EditorButtons b;
    b.ok = new MnemonicButton("&Gravar", "BtOk");
    b.cancel = new MnemonicButton("&Cancelar", "BtCancel");
    auto *help = new MnemonicButton("Ajuda", "BtHelp");
    base::wireHelp(help, helpTag);
    // The row layout has no parent; the caller must add it to a layout or widget, which then owns
    // it.
    b.row = new QHBoxLayout;
    b.row->addWidget(help);
    b.row->addStretch();
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

} // namespace accounts
