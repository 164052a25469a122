#include "charserver/speech/flite/PhoneMouth.h"

#include <array>
#include <string_view>

namespace parlovox::speech {

namespace {

struct PhoneShape {
    std::string_view Phone;
    MouthShape Mouth;
};

constexpr auto kShapes = std::to_array<PhoneShape>({
    {"pau", MouthShape::Closed}, {"h#", MouthShape::Closed}, {"brth", MouthShape::Closed},
    {"p", MouthShape::Closed},   {"b", MouthShape::Closed},  {"m", MouthShape::Closed},
    {"em", MouthShape::Closed},  {"iy", MouthShape::Wide1},  {"ih", MouthShape::Wide1},
    {"ey", MouthShape::Wide1},   {"y", MouthShape::Wide1},   {"eh", MouthShape::Wide3},
    {"ae", MouthShape::Wide3},   {"aa", MouthShape::Wide4},  {"ah", MouthShape::Wide4},
    {"ay", MouthShape::Wide4},   {"aw", MouthShape::Wide4},  {"ax", MouthShape::Medium},
    {"axr", MouthShape::Medium}, {"er", MouthShape::Medium}, {"r", MouthShape::Medium},
    {"f", MouthShape::Medium},   {"v", MouthShape::Medium},  {"uw", MouthShape::Narrow},
    {"uh", MouthShape::Narrow},  {"ow", MouthShape::Narrow}, {"oy", MouthShape::Narrow},
    {"ao", MouthShape::Narrow},  {"w", MouthShape::Narrow},
});

}  // namespace

MouthShape MouthForPhone(QByteArrayView phone) {
    const std::string_view name(phone.data(), static_cast<size_t>(phone.size()));
    for (const PhoneShape& shape : kShapes) {
        if (shape.Phone == name) return shape.Mouth;
    }
    return MouthShape::Wide2;
}

}  // namespace parlovox::speech
