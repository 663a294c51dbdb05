// The main window's commands of the signed-in user's own dialog.
#pragma once

namespace base {
struct MainActions;
}
namespace data {
class TDM;
}

namespace users {

// "Informações e Preferências do Usuário", "Backup dos Arquivos do Usuário" and "Gerenciar
// Usuários".
void setupMainActions(const base::MainActions &main, data::TDM &dm);

} // namespace users
