/*
 * Builds palette value names padded to two digits: 7 gives "ColorBox07".
 */
#include "settings/SettingsCatalogue.h"

namespace gw::settings {

QString colorBoxName(int box) { return QStringLiteral("ColorBox%1").arg(box, 2, 10, QLatin1Char('0')); }

}  // namespace gw::settings
