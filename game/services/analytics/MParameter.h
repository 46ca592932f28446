#pragma once
// The key/value pair of ad analytics, and the kinds the ad layer reports by.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

enum class ETrackingType { All = 0, Firebase = 1, AppsFlyer = 2 };
enum class EMediationType { GoogleAdMob = 0, IronSource = 1, ApplovinMax = 2 };
enum class EADType { Banner = 0, MRec = 1, Inter = 2, Reward = 3, AOA = 4 };

struct MParameter {
    std::string key;
    std::string value;  // every ad parameter travels as text (an error code 5 is "5")

    MParameter(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    MParameter(std::string k, const char* v) : key(std::move(k)), value(v ? v : "") {}
    template <class T>
    requires std::is_arithmetic_v<T> MParameter(std::string k, T v)
        : key(std::move(k)), value(std::to_string(v)) {}
};

namespace MParameterExtensions {
// The elements of `arr`, then those of `newElements`, as a new list.
inline std::vector<MParameter> AddElements(const std::vector<MParameter>& arr,
                                           const std::vector<MParameter>& newElements) {
    std::vector<MParameter> out = arr;
    out.insert(out.end(), newElements.begin(), newElements.end());
    return out;
}
}  // namespace MParameterExtensions
