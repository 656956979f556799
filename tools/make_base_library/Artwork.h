#pragma once
// The pictures of the base library, drawn with QPainter. Every picture is drawn on an opaque
// image; transparent areas are set to pure magenta afterwards without antialiasing, so no
// near-magenta fringe colours appear at the edges.
#include <QColor>
#include <QImage>
#include <QString>

namespace art {

// Pictograms, drawn into a square box.
enum class Picto {
  None, VideoCamera, Handset, DoorKey, House, Gear, Moon, BackArrow, HangUp, PhotoCamera, Cctv,
  Shield, People, Bulb, Snowflake, Curtain, Star, HomeMode, AwayMode, SleepMode, SpeakerMinus,
  SpeakerPlus, SunMinus, SunPlus, Previous, Next, Clock, Signal, Envelope, Thermometer, Bell,
  Keypad, Help, Building, Backspace, Check
};

// Face colours of a menu button (the pressed picture is always the amber highlight).
enum class Face { Blue, Green, Red, Teal };

// The transparent colour of every icon bitmap.
inline constexpr QRgb Transparent = 0xFFFF00FF;

// Backgrounds (opaque, full page).
QImage MainBackground(int w, int h, bool outdoor);
QImage CameraBackground(int w, int h);

// A sub-menu button with pictogram and label ("@@@" breaks the label into two lines).
QImage MenuButton(int w, int h, Picto picto, const QString& label, Face face, bool pressed);
// A small square key (kind Button): a pictogram or a short text.
QImage KeyButton(int w, int h, Picto picto, const QString& text);
// A status badge with one pictogram.
QImage Badge(int w, int h, Picto picto);
// A badge with pictogram on the left and text on the right.
QImage PictoLabel(int w, int h, Picto picto, const QString& text);
// A title pill for the title bar.
QImage TitlePill(int w, int h, const QString& text);
// Brand logo of the device.
QImage Logo(int w, int h);
// The red "REC" indicator of the camera view.
QImage RecordIndicator(int w, int h);
// Decorative glowing lines with rounded ends.
QImage GlowLine(int w, int h);
// The code entry field of the outdoor station's keypad.
QImage CodeField(int w, int h);
// A text panel with one line per "\n".
QImage TextPanel(int w, int h, const QString& lines);
// The handset with sound waves shown while a call is ringing.
QImage CallingPicture(int w, int h);

}  // namespace art
