/*
 * Wires the two main-window buttons to their modal screens. Both screens live in one Screens
 * record that the two click handlers share through a shared_ptr. Each click fetches the current
 * session and lets Screens drop any screens made for an earlier session. It then makes its screen
 * on first use, runs it modally and passes any chosen entry on. The buttons are enabled only after
 * both connections are in place.
 */
#include "searchactions.h"

#include "UFinLctoFuturo.h"
#include "UFinPesq.h"
#include "session.h"

#include <base/application.h>
#include <base/error.h>
#include <base/mainactions.h>

#include <QAbstractButton>
#include <QPointer>

#include <memory>

namespace entries {

namespace {

struct Screens
{
    Session *session = nullptr; // the session the screens below belong to
    // QPointer turns null if the dialog is destroyed elsewhere, so the null checks below then
    // build a new one, and deleting it in follow does nothing.
    QPointer<TFormFinPesq> pesq;
    QPointer<TFormFinLctoFuturo> prox;

    void follow(Session *s)
    {
        if (s == session)
            return;
        // On a change of session both screens are deleted, so the next click builds them anew with
        // empty criteria.
        delete pesq;
        delete prox;
        session = s;
    }
};

void afterChoice(const base::MainActions &main, const SearchCommands &c,
                 const FoundEntriesScreen &screen)
{
    if (screen.chosen())
        c.showEntry(*screen.chosen());
    main.focusPage();
}

} // namespace

void setupSearchActions(const base::MainActions &main, data::TDM &dm, SearchCommands commands)
{
    auto screens = std::make_shared<Screens>();
    // dm is captured by reference, so the data module must outlive these connections, which last
    // until main.window is destroyed.
    QObject::connect(commands.BtPesquisar, &QAbstractButton::clicked, main.window,
                     [main, &dm, c = commands, screens] {
                         base::guarded([&] {
                             Session *s = c.session();
                             QUORVILA_SOFT_ASSERT(s, return );
                             screens->follow(s);
                             const Period &p = s->period();
                             if (!screens->pesq)
                                 screens->pesq =
                                     new TFormFinPesq(dm, p.DtIni, p.DtFim, c.ctaView, main.window);
                             // A kept screen was built with an older period, so it is reset to the
                             // session's current period before each showing.
                             screens->pesq->setPeriod(p.DtIni, p.DtFim);
                             screens->pesq->exec();
                             afterChoice(main, c, *screens->pesq);
                         });
                     });
    QObject::connect(commands.BtProximos, &QAbstractButton::clicked, main.window,
                     [main, &dm, c = commands, screens] {
                         base::guarded([&] {
                             Session *s = c.session();
                             QUORVILA_SOFT_ASSERT(s, return );
                             screens->follow(s);
                             if (!screens->prox)
                                 screens->prox = new TFormFinLctoFuturo(dm, main.window);
                             screens->prox->exec();
                             afterChoice(main, c, *screens->prox);
                         });
                     });
    commands.BtPesquisar->setEnabled(true);
    commands.BtProximos->setEnabled(true);
}

} // namespace entries
