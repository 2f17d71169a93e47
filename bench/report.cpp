#include "bench/report.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "bench/benchmarks.h"

namespace bench {

namespace {

// ---- the JSON file ------------------------------------------------------------

// Enough of JSON for Google Benchmark's output file: objects, arrays,
// strings (with the escapes it writes), numbers (NaN and the infinities
// too), true, false and null.
struct Value {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    std::string text; // string contents, number digits, "true" or "false"
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;

    const Value* member(const std::string& name) const {
        for (const auto& [key, value] : members)
            if (key == name) return &value;
        return nullptr;
    }
    std::string string_member(const std::string& name) const {
        const Value* v = member(name);
        return v ? v->text : std::string();
    }
};

class Parser {
  public:
    explicit Parser(const std::string& text) : s_(text) {}

    bool parse(Value* v) {
        if (!value(v)) return false;
        space();
        return i_ == s_.size();
    }

  private:
    void space() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }

    bool literal(const char* word) {
        size_t n = 0;
        while (word[n]) ++n;
        if (s_.compare(i_, n, word) != 0) return false;
        i_ += n;
        return true;
    }

    bool string(std::string* out) {
        if (i_ >= s_.size() || s_[i_] != '"') return false;
        ++i_;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\') {
                if (i_ >= s_.size()) return false;
                const char e = s_[i_++];
                switch (e) {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case 'u': // the names and messages here are ASCII
                    if (i_ + 4 > s_.size()) return false;
                    c = static_cast<char>(std::strtol(s_.substr(i_, 4).c_str(), nullptr, 16));
                    i_ += 4;
                    break;
                default:
                    c = e;
                    break; // \" \\ \/
                }
            }
            *out += c;
        }
        if (i_ >= s_.size()) return false;
        ++i_;
        return true;
    }

    bool value(Value* v) {
        space();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') {
            v->kind = Value::Kind::object;
            ++i_;
            space();
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
            for (;;) {
                space();
                std::string key;
                if (!string(&key)) return false;
                space();
                if (i_ >= s_.size() || s_[i_++] != ':') return false;
                Value member;
                if (!value(&member)) return false;
                v->members.emplace_back(std::move(key), std::move(member));
                space();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                return i_ < s_.size() && s_[i_++] == '}';
            }
        }
        if (c == '[') {
            v->kind = Value::Kind::array;
            ++i_;
            space();
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
            for (;;) {
                Value item;
                if (!value(&item)) return false;
                v->items.push_back(std::move(item));
                space();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                return i_ < s_.size() && s_[i_++] == ']';
            }
        }
        if (c == '"') {
            v->kind = Value::Kind::string;
            return string(&v->text);
        }
        if (literal("true")) {
            v->kind = Value::Kind::boolean;
            v->text = "true";
            return true;
        }
        if (literal("false")) {
            v->kind = Value::Kind::boolean;
            v->text = "false";
            return true;
        }
        if (literal("null")) return true;
        // The library writes NaN and the infinities for counters without a spread.
        for (const char* word :
             {"NaN", "-NaN", "Infinity", "-Infinity", "nan", "-nan", "inf", "-inf"})
            if (literal(word)) {
                v->kind = Value::Kind::number;
                v->text = word;
                return true;
            }
        const size_t start = i_;
        while (i_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                s_[i_] == '+' || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E'))
            ++i_;
        if (i_ == start) return false;
        v->kind = Value::Kind::number;
        v->text = s_.substr(start, i_ - start);
        return true;
    }

    const std::string& s_;
    size_t i_ = 0;
};

// ---- the results ----------------------------------------------------------------

struct Result {
    double seconds = 0; // per iteration
    bool median = false;
    std::string error;
};

double unit_seconds(const std::string& unit) {
    if (unit == "ns") return 1e-9;
    if (unit == "us") return 1e-6;
    if (unit == "ms") return 1e-3;
    return 1.0;
}

// Each benchmark's median (or its single run when there were no
// repetitions), by the name it was registered under.
bool read_results(const std::string& path, std::map<std::string, Result>* results) {
    std::ifstream file(path);
    if (!file) return false;
    std::stringstream text;
    text << file.rdbuf();
    const std::string json = text.str();
    Value root;
    if (!Parser(json).parse(&root)) return false;
    const Value* runs = root.member("benchmarks");
    if (!runs) return false;
    for (const Value& run : runs->items) {
        std::string name = run.string_member("run_name");
        for (const char* suffix : {"/manual_time", "/real_time"}) {
            const std::string s = suffix;
            if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
                name.resize(name.size() - s.size());
        }
        Result& r = (*results)[name];
        if (run.string_member("error_occurred") == "true") {
            r.error = run.string_member("error_message");
            continue;
        }
        const Value* real_time = run.member("real_time");
        if (!real_time) continue;
        const double s = std::strtod(real_time->text.c_str(), nullptr) *
                         unit_seconds(run.string_member("time_unit"));
        if (run.string_member("run_type") == "aggregate") {
            if (run.string_member("aggregate_name") == "median") {
                r.seconds = s;
                r.median = true;
            }
        } else if (!r.median) {
            r.seconds = s;
        }
    }
    return true;
}

// ---- the table --------------------------------------------------------------------

std::string time_text(double s) {
    char text[32];
    if (s < 1e-6)
        std::snprintf(text, sizeof text, "%.1f ns", s * 1e9);
    else if (s < 1e-3)
        std::snprintf(text, sizeof text, "%.2f us", s * 1e6);
    else
        std::snprintf(text, sizeof text, "%.3f ms", s * 1e3);
    return text;
}

std::string cpu_model() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line))
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos) return line.substr(colon + 2);
        }
    return "unknown CPU";
}

const Result* find(const std::map<std::string, Result>& results, const char* name) {
    if (!name) return nullptr;
    const auto it = results.find(name);
    return it == results.end() ? nullptr : &it->second;
}

bool measured(const Result* r) {
    return r && r->error.empty() && r->seconds > 0;
}

} // namespace

int print_report(const std::string& json_path) {
    std::map<std::string, Result> results;
    if (!read_results(json_path, &results)) {
        std::fprintf(stderr, "vellumark_bench: cannot read the results in %s\n", json_path.c_str());
        return -1;
    }
    std::printf("\nVellumark benchmark figures (medians; %s, %u logical CPUs)\n\n",
                cpu_model().c_str(), std::thread::hardware_concurrency());
    std::printf("| figure | time | baseline | baseline time | ratio | target | result |\n");
    std::printf("|---|---:|---|---:|---:|---|---|\n");
    std::vector<std::string> missed;
    for (size_t i = 0; i < figure_count; ++i) {
        const Figure& f = figures[i];
        const Result* r = find(results, f.benchmark);
        const Result* b = find(results, f.baseline);
        const bool has_time = measured(r), has_base = measured(b);
        std::string time = has_time ? time_text(r->seconds) : "-";
        std::string base = has_base ? time_text(b->seconds) : "-";
        std::string ratio = "-", target, result;
        double q = 0;
        if (has_time && has_base) {
            q = r->seconds / b->seconds;
            char text[32];
            std::snprintf(text, sizeof text, "%.2fx", q);
            ratio = text;
        }
        bool complete = has_time, met = false;
        if (f.target == Target::ratio) {
            char text[32];
            std::snprintf(text, sizeof text, "at most %.1fx", f.limit);
            target = text;
            complete = has_time && has_base;
            met = complete && q <= f.limit;
        } else {
            target = "under " + time_text(f.limit);
            met = complete && r->seconds < f.limit;
        }
        if (!complete) {
            const std::string why = r && !r->error.empty()   ? r->error
                                    : b && !b->error.empty() ? b->error
                                                             : "not run";
            result = "NO FIGURE (" + why + ")";
        } else {
            result = met ? "met" : "MISSED";
        }
        if (!met) missed.push_back(f.title);
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", f.title, time.c_str(),
                    f.baseline_title ? f.baseline_title : "-", base.c_str(), ratio.c_str(),
                    target.c_str(), result.c_str());
    }
    std::printf("\nAlso, without a target:\n");
    for (size_t i = 0; i < comparison_count; ++i) {
        const Comparison& c = comparisons[i];
        const Result* r = find(results, c.benchmark);
        const Result* b = find(results, c.against);
        if (measured(r) && measured(b))
            std::printf("- %s: %s against %s, %.2fx\n", c.title, time_text(r->seconds).c_str(),
                        time_text(b->seconds).c_str(), r->seconds / b->seconds);
        else
            std::printf("- %s: not measured\n", c.title);
    }
    if (missed.empty()) {
        std::printf("\nEvery figure meets its target.\n");
    } else {
        std::printf("\n%zu of %zu figures miss their target:\n", missed.size(), figure_count);
        for (const std::string& m : missed) std::printf("- %s\n", m.c_str());
    }
    return static_cast<int>(missed.size());
}

} // namespace bench
