#pragma once

#include <QString>
#include <stdexcept>

namespace zova {

// A statement or connection failure, carrying the server's (or client library's) own text.
class DbError : public std::runtime_error {
public:
    DbError(unsigned code, QString message)
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_message(std::move(message))
    {
    }
    unsigned code() const { return m_code; }
    const QString& message() const { return m_message; }
    bool isDuplicateKey() const { return m_code == 1062; }

private:
    unsigned m_code;
    QString m_message;
};

// The link to the server dropped while it confirmed a transaction (COMMIT). The connection then
// finds out on a new session whether the server applied it: when it did, the commit simply
// returns; otherwise this error tells which of the two others it was.
class CommitLostError : public DbError {
public:
    enum class Outcome {
        NotApplied, // the server undid it: nothing was written
        Unknown, // the server could not be asked again
    };
    CommitLostError(Outcome outcome, unsigned code, const QString& detail)
        : DbError(code, text(outcome) + detail)
        , m_outcome(outcome)
    {
    }
    Outcome outcome() const { return m_outcome; }

    static QString text(Outcome outcome)
    {
        return outcome == Outcome::NotApplied
            ? QStringLiteral(
                "A conexão com o servidor de banco de dados caiu antes de a gravação ser confirmada "
                "e a operação não foi concluída; nada foi gravado. Tente novamente. Detalhe: ")
            : QStringLiteral(
                "A conexão com o servidor de banco de dados caiu enquanto a gravação era confirmada "
                "e não foi possível verificar se a operação foi concluída. Confira os dados antes "
                "de repetir a operação. Detalhe: ");
    }

private:
    Outcome m_outcome;
};

} // namespace zova
