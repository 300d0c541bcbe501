#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace zova {

// One tag of a contract template and the text that takes its place.
struct ContractTag {
    QString tag; // "<titular>"
    QString value;
};

// What fills a template: the tags in the order they are replaced; a value with line breaks
// ("\n") prints one line each.
using ContractFill = std::vector<ContractTag>;

// The template could not be read as a .docx or the contract could not be written.
class ContractError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills the template (.docx) into `outputPath`. Every occurrence of each tag in the main text is
// replaced, also when the word processor split the tag over several runs: the value takes the
// formatting of the run where the tag begins. The file is written beside its final name and
// renamed at the end, so a failure leaves no partial contract, and an earlier one is replaced
// only by a complete new one. Raises ContractError.
void fillContractTemplate(const QString& templatePath, const QString& outputPath, const ContractFill& fill);

// Replaces the tags in the text of one document.xml; exposed for tests. Raises ContractError
// when the XML cannot be parsed.
QByteArray fillDocumentXml(const QByteArray& xml, const ContractFill& fill);

} // namespace zova
