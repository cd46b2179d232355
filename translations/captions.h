// The captions of a filter's four figures, one home for the main window, the
// response window and zentavo-calc: Hungarian source texts of the context
// "Captions", shown through caption().
#pragma once

#include <QString>
#include <QtGlobal>

namespace zentavo::translations {

inline constexpr const char *kCaptionContext = "Captions";
inline constexpr const char *kFrequencyCaption = QT_TRANSLATE_NOOP("Captions", "Frekvencia:");
inline constexpr const char *kBandwidthCaption = QT_TRANSLATE_NOOP("Captions", "Sávszélesség:");
inline constexpr const char *kGainCaption = QT_TRANSLATE_NOOP("Captions", "Erősítés:");
inline constexpr const char *kQualityCaption = QT_TRANSLATE_NOOP("Captions", "Jósági tényező:");

// `source`, one of the captions above, in the program's language.
QString caption(const char *source);

// The same without its colon, to qualify: "Frekvencia" + " (cél)".
QString captionName(const char *source);

}  // namespace zentavo::translations
