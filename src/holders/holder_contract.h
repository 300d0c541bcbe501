#pragma once

#include "holders/contract_document.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zova {

// The holder as the holder window shows it, for the contract.
struct ContractHolder {
    qint64 id = 0;
    QString contrato;
    QString titular;
    QString estadoCivil;
    QString cpf;
    QString endereco;
    QString numero;
    QString bairro;
    QString cidade;
    QString uf;
    QString cep;
    QString vencimento;
    QDate dataContrato;
    QString plano; // the plan's name, the template's name
    QStringList dependentes; // one line each (dependentLine), in the grid's order
};

// "05 - NASC.: ..." lines: name + " - NASC.: " + birth date + " - " + kinship + " - CPF: " + CPF.
QString dependentLine(
    const QString& nome, const QString& nascimento, const QString& grau, const QString& cpf);

// "17 de maio de 2024": two-digit day and the month's Portuguese name.
QString contractDateText(const QDate& date);

// The tags and their values in the order they are replaced.
ContractFill contractFill(const ContractHolder& holder);

// A name any file system takes: characters that separate folders or that a file system refuses
// ("/", "\", ":", "*", "?", quotes, "<", ">", "|", control characters) become "-"; accents stay.
QString safeFileName(const QString& name);

// The contract files of the office's folder (officeDataFolder): its own template of each plan,
// Contrato/<plano>.docx, and the generated contracts, Contrato/Gerados. The samples that come
// with the program are never taken for a plan's template: an office whose plan shares a sample's
// name would print the sample's clauses.
QString contractTemplatePath(const QString& officeFolder, const QString& plano);
QString generatedContractsFolder(const QString& officeFolder);
// Gerados/<titular>(<id 0000>)-<plano>.docx
QString generatedContractPath(const QString& officeFolder, const ContractHolder& holder);

} // namespace zova
