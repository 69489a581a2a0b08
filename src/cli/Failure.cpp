// SPDX-License-Identifier: Proprietary
#include "cli/Failure.h"

#include "cli/Terminal.h"
#include "db/Database.h"
#include "erros/Erros.h"

namespace simce::cli {

// An empty pointer gives an empty string. Rethrowing lets the catch clauses pick the translation:
// DbError is tried first so it gets TraduzErro, not the generic TraduzExcecao. Both give "caption:
// text".
std::string DescribeFailure(std::exception_ptr error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError& e) {
        const erros::UserMessage m = erros::TraduzErro(e);
        return m.caption + ": " + m.text;
    } catch (const std::exception& e) {
        const erros::UserMessage m = erros::TraduzExcecao(e);
        return m.caption + ": " + m.text;
    } catch (...) {
        return "Erro desconhecido.";
    }
}

// Formats MensagemDaConexao's result the same way, "caption: text".
std::string DescribeConnectionFailure(std::exception_ptr error) {
    const erros::UserMessage m = erros::MensagemDaConexao(error);
    return m.caption + ": " + m.text;
}

// The catch-all covers non-standard exceptions too, which reach DescribeFailure's "Erro
// desconhecido." branch. The text is passed through ForTerminal before it is written.
int GuardedMain(std::string_view program, const std::function<int()>& command, std::ostream& err,
                int failureStatus) {
    try {
        return command();
    } catch (...) {
        err << program << ": " << ForTerminal(DescribeFailure(std::current_exception())) << "\n";
        return failureStatus;
    }
}

}  // namespace simce::cli
