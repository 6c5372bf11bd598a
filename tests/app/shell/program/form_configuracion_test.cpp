// The configuration dialog shows each parameter under a caption, not its
// column name, and its numbers the Spanish way; what the edits hold comes
// back unchanged.
#include <gtest/gtest.h>

#include <QComboBox>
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

// Parameters holding a code show the text the code stands for, and give
// the code back; the default tax's rate follows the tax chosen.
TEST(FormConfiguracionTest, CodesShowTheirTexts) {
  TConfig config;
  config.Tipo_Mantto = 2;
  config.Impuestos = 7;
  config.Tipo_Impuestos = 21;
  TFormConfiguracion dialogo(config, {{9, "10,00 %", 10.0}, {7, "21,00 %", 21.0}});
  auto* tipo = dialogo.findChild<QComboBox*>("TIPO_MANTTO");
  auto* impuesto = dialogo.findChild<QComboBox*>("IMPUESTOS");
  ASSERT_NE(tipo, nullptr);
  ASSERT_NE(impuesto, nullptr);
  EXPECT_EQ(tipo->currentText(), "Tipo de Vehículo");
  EXPECT_EQ(impuesto->currentText(), "21,00 %");
  tipo->setCurrentIndex(tipo->findText("Matricula"));
  impuesto->setCurrentIndex(impuesto->findText("10,00 %"));
  EXPECT_EQ(dialogo.findChild<QDoubleSpinBox*>("TIPO_IMPUESTOS")->text(), "10,00");
  const TConfig valores = dialogo.Valores();
  EXPECT_EQ(valores.Tipo_Mantto, 1);
  EXPECT_EQ(valores.Impuestos, 9);
  EXPECT_DOUBLE_EQ(valores.Tipo_Impuestos, 10.0);
}

}  // namespace
}  // namespace app::shell::forms
