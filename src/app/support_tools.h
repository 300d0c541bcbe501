#pragma once

#include <QString>
#include <functional>

namespace zova {

class MainWindow;
class RemoteOffice;
class Session;

// What the support tools reach outside the program; tests substitute them.
struct SupportHooks {
    std::function<bool(const QString& program)> launch; // starts a program, not waited for
    std::function<bool(const QString& folder)> openFolder; // the system's file manager
    QString programFolder; // where the updater and "Servicos" are; the program's own when empty
};

// "Verificar Atualizações": asks, then leaves the program for the updater (or ends it when the
// updater is missing). False when the operator said No.
bool verificarAtualizacoes(MainWindow& main, const SupportHooks& hooks);
// "Abrir Pasta do Sistema" and "Abrir Pasta da Base de Dados".
void abrirPastaDoSistema(Session& session, const SupportHooks& hooks);
void abrirPastaDaBaseDeDados(Session& session, const SupportHooks& hooks);
// "Testar Conexão": the FTP server and the public address, on the status labels and the panel.
bool testarConexao(MainWindow& main, RemoteOffice& remote);
// "Ficha de Serviços": the service-sheet program beside this one.
void fichaDeServicos(Session& session, const SupportHooks& hooks);
QString servicesProgramPath(const QString& programFolder);

} // namespace zova
