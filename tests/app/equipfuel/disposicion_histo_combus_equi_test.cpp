// The machines' fuel history window's sizes in Config.ini: read within
// the window's and the machines panel's limits, written as they change.
#include "app/equipfuel/disposicion_histo_combus_equi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/ini_file.h"

namespace equipfuel::testing {
namespace {

TEST(DisposicionHistoCombusEqui, TheSavedSizesAreReadWithinTheirLimits) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  const QString ini = QDir(carpeta.path()).filePath("Config.ini");
  struct Caso {
    const char *alto, *ancho, *panel;
    int e_alto, e_ancho, e_panel;
  };
  for (const Caso& c : {Caso{"", "", "", 600, 800, 350},           // nothing saved: the smallest
                        Caso{"700", "1000", "900", 700, 1000, 760},  // a panel too wide
                        Caso{"500", "640", "120", 600, 800, 350},    // all below their limits
                        Caso{"x", "-5", "400", 600, 800, 400}}) {    // unreadable
    SCOPED_TRACE(std::string(c.alto) + "/" + c.ancho + "/" + c.panel);
    platform::TIniFile f(ini);
    f.WriteString("HistoCombusEqui", "FormAlto", c.alto);
    f.WriteString("HistoCombusEqui", "FormAncho", c.ancho);
    f.WriteString("HistoCombusEqui", "Ancho", c.panel);
    const TDisposicionHistoCombusEqui d = LeerDisposicionHistoCombusEqui(ini);
    EXPECT_EQ(d.FormAlto, c.e_alto);
    EXPECT_EQ(d.FormAncho, c.e_ancho);
    EXPECT_EQ(d.Ancho, c.e_panel);
  }
  GuardarTamanoHistoCombusEqui(ini, 640, 1024);
  GuardarAnchoHistoCombusEqui(ini, 500);
  const TDisposicionHistoCombusEqui d = LeerDisposicionHistoCombusEqui(ini);
  EXPECT_EQ(d.FormAlto, 640);
  EXPECT_EQ(d.FormAncho, 1024);
  EXPECT_EQ(d.Ancho, 500);
}

}  // namespace
}  // namespace equipfuel::testing
