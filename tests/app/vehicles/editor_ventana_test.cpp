// The vehicle editor window, offscreen: a vehicle added through the opener
// with the combos and edits, and one edited with a line tab's window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/vehicles/forms/form_ed_vehiculo.h"
#include "app/vehicles/forms/form_ed_vehiculo_pestanas.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "platform/browse_directory.h"
#include "tests/app/vehicles/editor_fixture.h"

namespace vehicles::testing {
namespace {

using common::TModalesSimulados;
using common::TRespuestasSimuladas;

class VentanaEditorVehiculoTest : public EditorVehiculoTest {};

void Teclear(QLineEdit* edit, const QString& texto) {
  edit->setText(texto);
  edit->setModified(true);
  emit edit->textEdited(texto);
}

void Elegir(QComboBox* combo, const QString& texto) {
  const int i = combo->findText(texto);
  ASSERT_GE(i, 0) << texto.toStdString();
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

TEST_F(VentanaEditorVehiculoTest, AddAVehicleThroughTheOpener) {
  TRespuestasSimuladas respuestas;
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto* ed = dynamic_cast<TFormEdVehiculo*>(&ventana);
    if (ed == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(ed->windowTitle(), "Añadir Datos Vehículo");
    EXPECT_EQ(ed->Pestanas()->count(), 9);
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    // No companies in use: no company combo.
    EXPECT_FALSE(ed->Combo(TCatalogoVehiculo::Empresa)->isVisibleTo(ed));
    Teclear(ed->Edit("Matricula"), "5678-xyz");
    Elegir(ed->Combo(TCatalogoVehiculo::Tipo), "CAMION");
    Elegir(ed->Combo(TCatalogoVehiculo::Marca), "IVECO");
    // IVECO's only model is chosen at once.
    EXPECT_EQ(ed->Combo(TCatalogoVehiculo::Modelo)->currentText(), "DAILY");
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    // The Delete key empties the type.
    QTest::keyClick(ed->Combo(TCatalogoVehiculo::Tipo), Qt::Key_Delete);
    EXPECT_EQ(ed->Combo(TCatalogoVehiculo::Tipo)->currentIndex(), -1);
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    Elegir(ed->Combo(TCatalogoVehiculo::Tipo), "CAMION");
    Teclear(ed->Edit("KmTotales"), "1500");
    Teclear(ed->Edit("FechaAlta"), "01/02/2026");
    EXPECT_TRUE(ed->Edit("FechaBaja")->isEnabled());
    Teclear(ed->Edit("FechaBaja"), "16/03/2026");
    ed->BtnAceptar()->click();
    return ed->result();
  });
  const TResultadoEditorVehiculo r = AbrirEditorVehiculo(ctx(), 1, 0, nullptr);
  ASSERT_TRUE(r.aceptado);
  EXPECT_EQ(r.km_actuales, 1500);
  const std::string w = "Where Codigo = " + std::to_string(r.codigo);
  EXPECT_EQ(Textos("Matriculas", "MATRICULA", w), std::vector<std::string>{"5678-XYZ"});
  EXPECT_EQ(Textos("Matriculas", "S_MODELO", w), std::vector<std::string>{"DAILY"});
  EXPECT_EQ(Textos("Matriculas", "ESTADO_VEHI", w), std::vector<std::string>{"4"});
  EXPECT_EQ(modales.Mostrados(), QStringList{"TFormEdMatricula"});
}

TEST_F(VentanaEditorVehiculoTest, EditAVehicleWithALineTabWindow) {
  const int v = Vehiculo("1234-BCD");
  int creadas = 0;
  RegistrarPestanaVehiculo("Conductores", [&](QWidget* padre, const TPestanaVehiculo& p) {
    ++creadas;
    EXPECT_EQ(p.etapas.Vehiculo(), v);
    auto* ventana = new QLabel(QStringLiteral("conductores"), padre);
    // The tab's window stages a line and tells the editor.
    const int linea = Insertar("ConductorVehi", {{"MATRICULA", v}, {"COD_CONDUCTOR", 1}, {"ACCION", "A"}});
    p.etapas.AnotarLinea("ConductorVehi", linea, calc::TAccionLinea::Anadir);
    p.cambio();
    return ventana;
  });
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto* ed = dynamic_cast<TFormEdVehiculo*>(&ventana);
    if (ed == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(ed->windowTitle(), "Editar Datos Vehículo");
    EXPECT_EQ(ed->Edit("Matricula")->text(), "1234-BCD");
    EXPECT_EQ(ed->Combo(TCatalogoVehiculo::Modelo)->currentText(), "FH16");
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    Teclear(ed->Edit("Codigo"), "u-9");
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    Teclear(ed->Edit("Codigo"), "");
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    ed->Pestanas()->setCurrentIndex(4);
    EXPECT_NE(ed->VentanaPestana("Conductores"), nullptr);
    // The other line tabs hold the module's own windows.
    for (int i : {2, 5, 6}) {
      ed->Pestanas()->setCurrentIndex(i);
      QWidget* lista = ed->VentanaPestana(ed->Pestanas()->tabText(i));
      EXPECT_TRUE(lista != nullptr && lista->isVisibleTo(ed)) << ed->Pestanas()->tabText(i).toStdString();
    }
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    ed->BtnCancelar()->click();
    return ed->result();
  });
  const TResultadoEditorVehiculo r = AbrirEditorVehiculo(ctx(), 2, v, nullptr);
  RegistrarPestanaVehiculo("Conductores", {});
  EXPECT_FALSE(r.aceptado);
  EXPECT_EQ(creadas, 1);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cancelar las modificaciones realizadas?");
  EXPECT_EQ(Contar("ConductorVehi"), 0);
}

TEST_F(VentanaEditorVehiculoTest, PicturesAndDocumentsThroughTheirChoosers) {
  const int v = Vehiculo("1234-BCD");
  QString elegido;
  FijarElegirFicheroVehiculo([&](const QString&, const QString&, const QString&) { return elegido; });
  TRespuestasSimuladas respuestas;
  platform::TBrowseDirectoryAnswers carpetas([](platform::TdfsBrowseDirectoryDlg& d) {
    EXPECT_EQ(d.Caption, "Carpeta de documentos");
    d.Selection = "/datos/documentos/1234";
    return true;
  });
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto* ed = dynamic_cast<TFormEdVehiculo*>(&ventana);
    if (ed == nullptr) return int(QDialog::Rejected);
    // A cancelled chooser changes nothing.
    ed->ElegirImagen(4);
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    // A name over 60 characters is refused, not cut.
    elegido = "/fotos/" + QString(61, 'n');
    ed->ElegirImagen(4);
    EXPECT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    elegido = "/fotos/lateral.jpg";
    ed->ElegirImagen(4);
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    // The file is not there to enlarge.
    ed->AmpliarImagen(4);
    EXPECT_EQ(respuestas.Mostrados().back().texto, "No encuentro el fichero");
    elegido = "/docs/itv.pdf";
    ed->ElegirDocumento();
    EXPECT_EQ(ed->Edit("Anverso")->text(), "/docs/itv.pdf");
    ed->ElegirCarpeta();
    EXPECT_EQ(ed->Edit("CarpetaDoc")->text(), "/datos/documentos/1234");
    ed->BtnAceptar()->click();
    return ed->result();
  });
  EXPECT_TRUE(AbrirEditorVehiculo(ctx(), 2, v, nullptr).aceptado);
  FijarElegirFicheroVehiculo({});
  const std::string w = "Where Codigo = " + std::to_string(v);
  EXPECT_EQ(Textos("Matriculas", "RUTA_FOTO_ESTADO_4", w), std::vector<std::string>{"/fotos/"});
  EXPECT_EQ(Textos("Matriculas", "NOM_FOTO_ESTADO_4", w), std::vector<std::string>{"lateral.jpg"});
  EXPECT_EQ(Textos("Matriculas", "ANVERSO", w), std::vector<std::string>{"/docs/itv.pdf"});
  EXPECT_EQ(Textos("Matriculas", "CARPETA_DOC", w), std::vector<std::string>{"/datos/documentos/1234"});
}

}  // namespace
}  // namespace vehicles::testing
