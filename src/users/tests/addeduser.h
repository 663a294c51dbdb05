// For the sign-in tests and the pictures of the sign-in screens: a user added to an installed
// data folder, with or without the user's own tables.
#pragma once

#include <data/catalogue.h>
#include <data/database.h>
#include <data/filebatch.h>
#include <data/newuserdata.h>
#include <users/password.h>

#include <QString>

namespace testsupport {

// Adds user `cod` named `nome` to the data folder `dados`; an empty `senha` asks none.
inline void addUser(const QString &dados, int cod, const QString &nome, const QString &senha,
                    bool withTables = true)
{
    data::Database db;
    db.setDirDados(dados);
    if (withTables) {
        data::FileBatch batch(db);
        data::CriarArquivos(batch, data::catalogue::codUsuario(cod));
        batch.commit();
    }
    data::AttachGuard u(db, "TbUser.DB");
    db.exec(
        "INSERT INTO " + u.table() +
            " (Cod, Nome, AtivarSenha, Senha, Admin) VALUES (?, ?, ?, ?, 0)",
        {cod, nome, !senha.isEmpty(), senha.isEmpty() ? QVariant() : users::hashPassword(senha)});
}

} // namespace testsupport
