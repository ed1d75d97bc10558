#include "engine/services/service_settings.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/file_source.h"

namespace eng {

namespace {

using Json = nlohmann::json;

// Reads one member of an object into a field, leaving the built-in value when it is absent or of
// the wrong type. Problems name the field but never quote a value: some are account data.
class Reader {
  public:
    // Both arguments are held by reference, so the document and the list must outlive the reader.
    Reader(const Json& root, std::vector<std::string>& problems) : root_(root), problems_(problems) {}

    // Walks the path one name at a time and returns a pointer into the document, or null. For
    // "links.rateUs" the first dot is at 5, giving "links"; the search resumes at 6, finds no dot,
    // and "rateUs" is the last name.
    const Json* Find(const std::string& path) const {
        const Json* node = &root_;
        std::string::size_type start = 0;
        while (true) {
            const auto dot = path.find('.', start);
            // With no further dot the count is npos, which makes substr take the rest of the path.
            const std::string name = path.substr(start, dot == std::string::npos ? dot : dot - start);
            // The object test must come first, and the name must exist before the const index
            // below may be used. A parent of the wrong type thus counts as absent, and the field
            // keeps its value with no problem reported.
            if (!node->is_object() || !node->contains(name)) return nullptr;
            node = &(*node)[name];
            if (dot == std::string::npos) return node;
            start = dot + 1;
        }
    }

    void Text(const std::string& path, std::string& out, bool (*valid)(const std::string&),
              const char* expected) {
        const Json* v = Find(path);
        if (v == nullptr) return;
        if (!v->is_string()) return Problem(path, expected, std::string("a ") + v->type_name());
        const std::string s = v->get<std::string>();
        // A null check accepts any text. The problem gives only the length, so a mistyped key or
        // address does not end up in the message.
        if (valid != nullptr && !valid(s))
            return Problem(path, expected, "text of " + std::to_string(s.size()) + " characters");
        out = s;
    }

    void Number(const std::string& path, double& out, double min, double max) {
        const Json* v = Find(path);
        if (v == nullptr) return;
        if (!v->is_number()) return Problem(path, Range(min, max), std::string("a ") + v->type_name());
        const double d = v->get<double>();
        // Written as a negated "inside" test so that NaN, which fails every comparison, would be
        // refused too. Both limits are allowed.
        if (!(d >= min && d <= max)) return Problem(path, Range(min, max), Format(d));
        out = d;
    }

    void Integer(const std::string& path, int& out, int min, int max) {
        const Json* v = Find(path);
        if (v == nullptr) return;
        // Goes by how the number is written: 30 is accepted, 30.0 is a floating-point value and is
        // refused.
        if (!v->is_number_integer())
            return Problem(path, "a whole number", std::string("a ") + v->type_name());
        // Compared in the wider type before narrowing, so 5000000000 is reported as out of range
        // rather than cut down to some other int.
        const auto i = v->get<long long>();
        if (i < min || i > max) return Problem(path, Range(min, max), std::to_string(i));
        out = static_cast<int>(i);
    }

    // Reads one network's block under the given prefix, such as "mediation.network" + ".fillRate".
    // Each member is checked separately, so a bad one leaves its neighbours in effect.
    void Network(const std::string& path, AdNetworkSettings& n) {
        Number(path + ".initSeconds", n.initSeconds, 0, 60);
        Number(path + ".loadSeconds", n.loadSeconds, 0, 600);
        Number(path + ".fillRate", n.fillRate, 0, 1);
        Number(path + ".displayFailRate", n.displayFailRate, 0, 1);
        Number(path + ".closeAfterSeconds", n.closeAfterSeconds, 0, 60);
        Number(path + ".rewardSeconds", n.rewardSeconds, 0.1, 120);
        // The unsigned seed passes through an int because Integer writes one. Starting from the
        // current value means an absent or refused seed is written back unchanged; the limit of
        // 1073741824 fits both types.
        int seed = static_cast<int>(n.seed);
        Integer(path + ".seed", seed, 0, 1 << 30);
        n.seed = static_cast<unsigned>(seed);
    }

  private:
    // Stream formatting drops trailing zeros, so a range reads "0.01..30", where std::to_string
    // would give "0.010000..30.000000".
    static std::string Format(double d) {
        std::ostringstream s;
        s << d;
        return s.str();
    }
    static std::string Range(double min, double max) {
        return "a number in " + Format(min) + ".." + Format(max);
    }
    void Problem(const std::string& path, const std::string& expected, const std::string& found) {
        problems_.push_back(path + ": expected " + expected + ", found " + found);
    }

    const Json& root_;
    std::vector<std::string>& problems_;
};

bool IsHexUnit(const std::string& s) {
    return IsValidMediationUnitId(s);
}
bool NotEmpty(const std::string& s) {
    return !s.empty();
}
// One line on a poster: room for a sentence, not a page.
bool PosterLine(const std::string& s) {
    // The limit counts bytes, so letters that take several bytes in UTF-8 use up more than one of
    // the 80. Empty text passes.
    return s.size() <= 80 && s.find_first_of("\n\r\t") == std::string::npos;
}
bool EmptyOrWebAddress(const std::string& s) {
    return s.empty() || IsValidWebAddress(s);
}

}  // namespace

bool IsValidSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (char c : key) {
        // Spelled-out ranges keep the result independent of the locale, unlike isalnum.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Capital letters are refused: "A" to "F" do not count as digits here.
bool IsValidMediationUnitId(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Only the two lowercase schemes are accepted. On failure `out` is left untouched, since it is
// written after the last check.
bool SplitWebAddress(const std::string& url, WebAddress& out) {
    std::string::size_type schemeEnd = 0;
    if (url.rfind("http://", 0) == 0)
        schemeEnd = 7;
    else if (url.rfind("https://", 0) == 0)
        schemeEnd = 8;
    else
        return false;
    // Starts after the scheme, whose own slashes would otherwise match. For http with host "h" and
    // path "/a/b", the search starts at 7 and finds the slash at 8, so the host is one character
    // long.
    const auto slash = url.find('/', schemeEnd);
    const std::string host = url.substr(schemeEnd, slash == std::string::npos ? slash : slash - schemeEnd);
    if (host.empty()) return false;
    // Covers the path as well as the host. Without the cast, bytes from 0x80 up would be negative
    // where char is signed and would be refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\')
            return false;
    out.origin = url.substr(0, schemeEnd) + host;
    // An address with no path gets "/", so the path is never empty after a successful split.
    out.path = slash == std::string::npos ? "/" : url.substr(slash);
    return true;
}

bool IsValidWebAddress(const std::string& url) {
    WebAddress unused;
    return SplitWebAddress(url, unused);
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& file, std::vector<std::string>& problems) {
    ServiceSettings s;
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(file, error);
    if (!text) {
        problems.push_back("can't be read; advertising, analytics upload and remote settings are off");
        return s;
    }
    const Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back("expected a JSON object, found text that does not parse as one");
        return s;
    }
    Reader r(root, problems);
    r.Text("remoteSettings.url", s.remoteSettingsUrl, EmptyOrWebAddress, "an http or https address");
    r.Number("remoteSettings.timeoutSeconds", s.remoteTimeoutSeconds, 0.01, 30);
    r.Integer("remoteSettings.maxBytes", s.remoteMaxBytes, 16, 16 * 1024 * 1024);
    r.Text("analytics.uploadUrl", s.analyticsUploadUrl, EmptyOrWebAddress, "an http or https address");
    double every = s.analyticsUploadEverySeconds;
    r.Number("analytics.uploadEverySeconds", every, 0.01, 86400);
    s.analyticsUploadEverySeconds = every;
    r.Integer("analytics.rotateBytes", s.analyticsRotateBytes, 256, 64 * 1024 * 1024);
    r.Integer("analytics.keepFiles", s.analyticsKeepFiles, 1, 100);
    r.Text("mediation.sdkKey", s.sdkKey, IsValidSdkKey, "86 letters, digits, '-' or '_'");
    r.Text("mediation.interstitialId", s.mediationInterstitialId, IsHexUnit,
           "16 lowercase hexadecimal digits");
    r.Text("mediation.rewardedId", s.mediationRewardedId, IsHexUnit, "16 lowercase hexadecimal digits");
    r.Text("mediation.bannerId", s.mediationBannerId, IsHexUnit, "16 lowercase hexadecimal digits");
    r.Network("mediation.network", s.mediationNetwork);
    r.Text("fallback.bannerId", s.fallbackBannerId, NotEmpty, "a unit identifier");
    r.Text("fallback.interstitialId", s.fallbackInterstitialId, NotEmpty, "a unit identifier");
    r.Text("fallback.rewardedId", s.fallbackRewardedId, NotEmpty, "a unit identifier");
    r.Network("fallback.network", s.fallbackNetwork);
    r.Text("links.rateUs", s.rateUsLink, EmptyOrWebAddress, "an http or https address");
    r.Text("links.privacyPolicy", s.privacyPolicyLink, EmptyOrWebAddress, "an http or https address");
    constexpr const char* kLine = "one line of at most 80 characters";
    r.Text("houseAd.title", s.houseAd.title, PosterLine, kLine);
    r.Text("houseAd.tagline", s.houseAd.tagline, PosterLine, kLine);
    r.Text("houseAd.bannerTagline", s.houseAd.bannerTagline, PosterLine, kLine);
    r.Text("houseAd.callToAction", s.houseAd.callToAction, PosterLine, kLine);
    return s;
}

}  // namespace eng
