#pragma once
// A connection that passes every statement on to a real session and keeps what was sent:
// the statement texts exactly as the exports build them, with the values they paste in, and
// the rows each returned. Header-only, so that a benchmark can use it without the test
// library.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/session.h"

namespace vandrel::test {

struct SentStatement {
    std::string text;  // Windows-1252, lines joined by CR LF
    bool wantRows = false;
    std::vector<std::string> columns;
    std::vector<std::vector<db::Value>> rows;
};

class RecordingConnection : public db::Connection {
public:
    RecordingConnection(std::shared_ptr<db::Session> inner, std::shared_ptr<std::vector<SentStatement>> sent)
        : inner_(std::move(inner)), sent_(std::move(sent)) {}
    db::Dialect dialect() const override { return inner_->dialect(); }
    db::ResultSet Run(const std::string& statement, bool wantRows) override {
        db::ResultSet result = inner_->connection().Run(statement, wantRows);
        SentStatement& sent = sent_->emplace_back();
        sent.text = statement;
        sent.wantRows = wantRows;
        sent.columns = result.columns;
        for (std::vector<db::Value> row : result.rows) sent.rows.push_back(std::move(row));
        return result;
    }

private:
    std::shared_ptr<db::Session> inner_;
    std::shared_ptr<std::vector<SentStatement>> sent_;
};

// A session over `inner` that records into `sent`.
inline std::shared_ptr<db::Session> RecordingSession(std::shared_ptr<db::Session> inner,
                                                     std::shared_ptr<std::vector<SentStatement>> sent) {
    std::string connectionString = inner->connectionString();
    return std::make_shared<db::Session>(std::make_unique<RecordingConnection>(std::move(inner), std::move(sent)),
                                         std::move(connectionString));
}

}  // namespace vandrel::test
