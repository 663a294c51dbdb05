/*
 * Connects the main window's preferences, user backup and user management actions to their modal
 * dialogs. Each handler runs under base::guarded, shows the home page first, then tells the main
 * window what follows. The lambdas copy `main` and keep `dm` by reference, so `dm` must outlive
 * the window; `main.window` as the context ends the connections with it.
 */
#include "mainactions.h"

#include "UUser.h"
#include "UUserMng.h"

#include <base/application.h>
#include <base/mainactions.h>
#include <base/mensagem.h>
#include <data/UDM.h>

#include <QAction>

namespace users {

void setupMainActions(const base::MainActions &main, data::TDM &dm)
{
    QObject::connect(main.ActionPreferencias, &QAction::triggered, main.window, [main, &dm] {
        base::guarded([&] {
            main.showHomePage();
            TFormUser dlg(dm, 1, main.window);
            dlg.exec();
            main.userChanged();
        });
    });
    QObject::connect(main.ActionUserBackup, &QAction::triggered, main.window, [main, &dm] {
        base::guarded([&] {
            main.showHomePage();
            TFormUser dlg(dm, 2, main.window);
            dlg.exec();
            // A fecharTag of 1 makes the main window reopen the user; a false return is reported.
            if (dlg.fecharTag() == 1 && !main.reopenUser())
                base::Mensagem("Erro ao inicializar usuário!", 0);
        });
    });
    QObject::connect(main.ActionUserMng, &QAction::triggered, main.window, [main, &dm] {
        base::guarded([&] {
            data::Table *u = &dm.tbUser();
            // Locating moves TbUser's current record to the signed-in user's row; a missing row or
            // a false Admin refuses the dialog.
            if (!u->locate("Cod", dm.CodUsuario().toInt()) || !u->asBool("Admin")) {
                base::Mensagem("Este usuário não está habilitado a Gerenciar Usuários.\r\n\r\n"
                               "Clique Usuários/Alternar Usuário e acesse o programa\r\n"
                               "escolhendo um usuário com perfil de Administrador (A).",
                               0);
                return;
            }
            main.showHomePage();
            int tag = 0;
            {
                // The dialog is scoped so it is destroyed before signInAgain or userChanged run;
                // its fecharTag of 1 asks for a new sign-in.
                TFormUserMng dlg(dm, main.window);
                dlg.exec();
                tag = dlg.fecharTag();
            }
            if (tag == 1)
                main.signInAgain();
            else
                main.userChanged();
        });
    });
}

} // namespace users
