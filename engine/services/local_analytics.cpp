#include "engine/services/local_analytics.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/services/remote_config.h"
#include "engine/services/service_settings.h"

namespace eng {

namespace {

// "events-12.jsonl" gives 12; anything else 0.
long ClosedFileNumber(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    // The open file, events.jsonl, has no dash after "events" and so never counts as closed.
    if (name.rfind("events-", 0) != 0 || p.extension() != ".jsonl") return 0;
    // 7 is the length of "events-" and 6 that of ".jsonl": the 15 characters of "events-12.jsonl"
    // leave 2 digits.
    const std::string digits = name.substr(7, name.size() - 7 - 6);
    if (digits.empty() || digits.size() > 12 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return 0;
    return std::stol(digits);
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

LocalAnalytics::UploadOutcome LocalAnalytics::Post(const std::string& url, double timeoutSeconds,
                                                   const std::filesystem::path& file) {
    const auto failed = [](std::string why) { return UploadOutcome{UploadOutcome::Failed, std::move(why)}; };
    WebAddress address;
    if (!SplitWebAddress(url, address)) return failed("the upload address is not http or https");
    int bad = 0;
    const auto events = ReadEventLines(ReadAll(file), bad);
    std::string body;
    for (const AnalyticsEvent& e : events) body += ToJsonLine(e) + "\n";
    if (body.empty()) return {UploadOutcome::NothingReadable, ""};  // nothing was sent
    try {
        httplib::Client client(address.origin);
        const auto usec = static_cast<time_t>(timeoutSeconds * 1e6);
        client.set_connection_timeout(usec / 1000000, usec % 1000000);
        client.set_read_timeout(usec / 1000000, usec % 1000000);
        client.set_write_timeout(usec / 1000000, usec % 1000000);
        auto result = client.Post(address.path.c_str(), body, "application/x-ndjson");
        if (!result) return failed("no answer (" + httplib::to_string(result.error()) + ")");
        if (result->status < 200 || result->status > 299)
            return failed("status " + std::to_string(result->status));
        return {UploadOutcome::Taken, ""};
    } catch (const std::exception& e) {
        return failed(std::string("the client failed: ") + e.what());
    }
}

LocalAnalytics::LocalAnalytics(LocalAnalyticsOptions options) : options_(std::move(options)) {
    std::error_code ec;
    std::filesystem::create_directories(options_.directory, ec);
    if (ec) LogError("Analytics: can't create the event folder (" + ec.message() + "); events are not kept");
    // An open file left by an earlier run is carried on, so its size counts towards rotateBytes; a
    // missing one counts as 0.
    currentBytes_ = std::filesystem::file_size(CurrentFile(), ec);
    if (ec) currentBytes_ = 0;
    // One past the highest number found: events-3 and events-7 give 8. A number used twice could
    // make the rename replace a closed file.
    for (const auto& f : ClosedFiles()) nextNumber_ = std::max(nextNumber_, ClosedFileNumber(f) + 1);
}

LocalAnalytics::~LocalAnalytics() {
    FinishUpload();
}

void LocalAnalytics::Initialize() {
    LogInfo("Analytics: started");
}

std::vector<std::filesystem::path> LocalAnalytics::ClosedFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(options_.directory, ec))
        if (ClosedFileNumber(entry.path()) > 0) files.push_back(entry.path());
    // Sorted by number, because as text events-10 would come before events-9.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return ClosedFileNumber(a) < ClosedFileNumber(b); });
    return files;
}

void LocalAnalytics::CloseCurrentFile() {
    std::error_code ec;
    const auto closed = options_.directory / ("events-" + std::to_string(nextNumber_++) + ".jsonl");
    std::filesystem::rename(CurrentFile(), closed, ec);
    if (ec) return LogError("Analytics: can't close the event file (" + ec.message() + ")");
    currentBytes_ = 0;
    auto files = ClosedFiles();
    // At least one is kept, or StartUpload would lose the file it has just closed for sending.
    const auto keep = static_cast<std::size_t>(std::max(options_.keepFiles, 1));
    while (files.size() > keep) {
        // The worker may still be reading this file. No newer one is dropped in its place, so the
        // count can stay above the limit until a later rotation.
        if (uploading_ && *uploading_ == files.front()) break;
        std::filesystem::remove(files.front(), ec);
        LogWarning("Analytics: the oldest event file was dropped to keep within " + std::to_string(keep) +
                   " files; the upload has not kept up");
        files.erase(files.begin());
    }
}

void LocalAnalytics::Send(const AnalyticsEvent& event) {
    const std::string line = ToJsonLine(event) + "\n";
    // Checked before writing, so no event is split over two files. With rotateBytes at 1000 and
    // 950 used, a line of 50 still fits and one of 60 closes the file first; a line above the
    // limit goes whole into an empty file.
    if (currentBytes_ > 0 && currentBytes_ + line.size() > options_.rotateBytes) CloseCurrentFile();
    // Opened anew for each event, so this stream is not holding the file when CloseCurrentFile
    // renames it.
    std::ofstream out(CurrentFile(), std::ios::binary | std::ios::app);
    out << line;
    out.flush();
    if (!out) {
        if (!writeFailed_) LogError("Analytics: can't write the event file; events are lost until it can");
        writeFailed_ = true;
        return;
    }
    writeFailed_ = false;
    currentBytes_ += line.size();
}

void LocalAnalytics::Poll(double realNow) {
    if (uploading_ && upload_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        ConcludeUpload();
    if (uploading_ || options_.uploadUrl.empty() || realNow < nextUploadAt_) return;
    // Asked before each upload and not remembered. A no, or no callback, leaves the time alone, so
    // the next Poll asks again.
    if (!consent_ || !consent_()) return;
    // Set before the attempt, so one that fails or finds nothing to send also waits out the
    // interval.
    nextUploadAt_ = realNow + options_.uploadEverySeconds;
    StartUpload();
}

void LocalAnalytics::StartUpload() {
    auto files = ClosedFiles();
    if (files.empty()) {
        if (currentBytes_ == 0) return;
        // With no closed file waiting, the open one is closed early, so a few events need not fill
        // rotateBytes to be sent.
        CloseCurrentFile();
        files = ClosedFiles();
        if (files.empty()) return;
    }
    uploading_ = files.front();
    // The lambda holds copies and not `this`, so the worker shares no members with Send and Poll.
    upload_ = std::async(std::launch::async, [url = options_.uploadUrl, timeout = options_.timeoutSeconds,
                                              file = *uploading_] { return Post(url, timeout, file); });
}

void LocalAnalytics::ConcludeUpload() {
    const UploadOutcome outcome = upload_.get();
    const std::filesystem::path file = *uploading_;
    uploading_.reset();
    std::error_code ec;
    switch (outcome.kind) {
        case UploadOutcome::NothingReadable:
            // Nothing went out and no server was asked: whether uploads work is as unknown as before.
            std::filesystem::remove(file, ec);
            LogWarning("Analytics: " + file.filename().string() +
                       " held no readable event; dropped without an upload");
            return;
        case UploadOutcome::Taken:
            std::filesystem::remove(file, ec);
            if (uploadFailing_) LogInfo("Analytics: the server took the events again");
            uploadFailing_ = false;
            return;
        case UploadOutcome::Failed:
            if (!uploadFailing_)
                LogWarning("Analytics: upload failed (" + outcome.failure +
                           "); the events stay on the device");
            uploadFailing_ = true;
            return;
    }
}

void LocalAnalytics::FinishUpload() {
    if (!uploading_) return;
    upload_.wait();
    ConcludeUpload();
}

bool LocalAnalytics::RemoteValuesReady() const {
    return options_.remoteValues != nullptr && options_.remoteValues->HasValues();
}

std::string LocalAnalytics::GetRemoteValue(std::string_view key, std::string_view defaultValue) const {
    // Also covers a null remoteValues, so the pointer below is used only when it is set.
    if (!RemoteValuesReady()) return std::string(defaultValue);
    return options_.remoteValues->GetString(key, defaultValue);
}

}  // namespace eng
