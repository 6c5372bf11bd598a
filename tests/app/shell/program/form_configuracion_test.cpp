// The configuration dialog shows each parameter under a caption, not its
// column name, and its numbers the Spanish way; what the edits hold comes
// back unchanged.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>

#include "app/shell/forms/form_configuracion.h"

namespace app::shell::forms {
namespace {

TEST(FormConfiguracionTest, CaptionsAreTextsAndNumbersAreSpanish) {
  TConfig config;
  config.KmAntelacion = 15000;
  config.Dep_Combus = 12345.5;
  TFormConfiguracion dialogo(config);
  const QRegularExpression nombreCampo(QStringLiteral("^[A-Z0-9_]+:$"));
  int filas = 0;
  for (QFormLayout* f : dialogo.findChildren<QFormLayout*>()) {
    for (int i = 0; i < f->rowCount(); ++i) {
      auto* item = f->itemAt(i, QFormLayout::LabelRole);
      ASSERT_NE(item, nullptr);
      auto* etiqueta = qobject_cast<QLabel*>(item->widget());
      ASSERT_NE(etiqueta, nullptr);
      EXPECT_FALSE(nombreCampo.match(etiqueta->text()).hasMatch()) << etiqueta->text().toStdString();
      ++filas;
    }
  }
  EXPECT_GT(filas, 40);
  auto* km = dialogo.findChild<QSpinBox*>("KMANTELACION");
  ASSERT_NE(km, nullptr);
  EXPECT_EQ(km->text(), "15.000");
  auto* deposito = dialogo.findChild<QDoubleSpinBox*>("DEP_COMBUS");
  ASSERT_NE(deposito, nullptr);
  EXPECT_EQ(deposito->text(), "12.345,50");
  auto* moneda = dialogo.findChild<QDoubleSpinBox*>("MONEDA_STOCK_COMBUS");
  ASSERT_NE(moneda, nullptr);
  EXPECT_EQ(moneda->text(), "0,00");
  const TConfig valores = dialogo.Valores();
  EXPECT_EQ(valores.KmAntelacion, 15000);
  EXPECT_DOUBLE_EQ(valores.Dep_Combus, 12345.5);
}

}  // namespace
}  // namespace app::shell::forms
