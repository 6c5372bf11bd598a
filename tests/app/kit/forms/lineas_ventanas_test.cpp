// The kit's line dialogs over the declared breakdown of a machine: the
// external-work dialog warns of an exit before the entry and saves the
// line under the document's keys and the table's own tax field; the labour
// dialog offers the operators its module gives.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/kit/forms/navegador_lineas.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/app/kit/documento_prueba.h"

namespace kit::lineas_ventanas_test {
namespace {

class LineasVentanasTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    estado().Derechos = {true, true, true};
    equipo_ = Insertar("Equipos1", {{"MATRI_EQUI", "EQ-0001"}});
    taller_ = Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    ini_ = QString::fromStdString(carpeta_ + "/Config.ini");
  }
  void Escribir(QLineEdit* e, const QString& texto) {
    e->setText(texto);
    emit e->textEdited(texto);
    emit e->editingFinished();
  }
  // The labour lines' list window over `doc` (`doc` and `desc` outlive
  // it), with its toolbar and the add dialog's stand-in (each line at 45),
  // and the extra buttons given.
  std::unique_ptr<TFormLineas> ListaManoObra(testing::TAveriaMaquina& doc, const TDescripcionLineas& desc,
                                             std::vector<TFormLineas::TBotonLista> extras = {}) {
    return std::make_unique<TFormLineas>(
        ctx(), "TFormHorasAverMaquina",
        [&doc, &desc, this](app::lists::TPageState& estado) {
          return std::make_unique<TListaLineas>(ctx(), doc, desc, estado, ini_);
        },
        true,
        [&doc, &desc, this](int modo, int linea) {
          TLineaManoObra l(ctx(), doc, desc, modo, linea);
          l.Mostrar();
          l.Importe = 45;
          return l.Aceptar();
        },
        std::function<void()>{}, std::move(extras));
  }
  int equipo_ = 0, taller_ = 0, iva_ = 0;
  QString ini_;
};

TEST_F(LineasVentanasTest, ExternalWorkWarnsOfAnExitBeforeTheEntryAndSavesUnderTheDocument) {
  testing::TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  doc.taller_ = taller_;
  const TDescripcionLineas desc = testing::TrabajoExternoMaquina();
  TFormEdTrabExt w(ctx(), doc, desc, 1, 0);
  w.show();
  EXPECT_EQ(w.windowTitle(), "Añadir Trabajo Taller Externo");
  EXPECT_EQ(w.CbTaller()->currentData().toInt(), taller_);  // the document's workshop
  common::TRespuestasSimuladas respuestas;
  Escribir(w.findChild<QLineEdit*>("EditFechaFin"), "01/03/2026");
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "Fecha de Salida menor que Fecha de Entrada");
  Escribir(w.findChild<QLineEdit*>("EditFechaFin"), "05/03/2026");
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  Escribir(w.EditImporteMat(), "100");
  auto* impuesto = w.findChild<QComboBox*>("CbImpuestos");  // the labour block's tax
  ASSERT_NE(impuesto, nullptr);
  impuesto->setCurrentIndex(impuesto->findData(iva_));
  emit impuesto->activated(impuesto->currentIndex());
  ASSERT_TRUE(w.BtnAceptar()->isEnabled());
  w.BtnAceptar()->click();
  const int linea = w.Linea().Linea();
  ASSERT_GT(linea, 0);
  EXPECT_EQ(Num("RepExternaEqui", linea, "COD_AVERIA"), doc.Documento());
  EXPECT_EQ(Num("RepExternaEqui", linea, "COD_EQUIPO"), equipo_);
  EXPECT_EQ(Valor("RepExternaEqui", linea, "FECHA_FIN").Float(), calc::DiaMotor(QDate(2026, 3, 5)));
  EXPECT_EQ(Num("RepExternaEqui", linea, "TIPO_IMPUESTO_MOB"), iva_);
  EXPECT_EQ(doc.cambios_, 1);
  doc.Edicion().Cancelar();
}

TEST_F(LineasVentanasTest, LabourOffersTheOperatorsItsModuleGives) {
  testing::TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  const TDescripcionLineas desc = testing::ManoObraMaquina();
  const int luis = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}, {"PRECIO_HORA", 20.0}});
  TFormEdHorasRep w(ctx(), doc, desc, 1, 0, [luis] { return std::vector<std::pair<int, QString>>{{luis, "LUIS"}}; });
  w.show();
  ASSERT_EQ(w.CbOperario()->count(), 2);  // none, then the one offered
  w.CbOperario()->setCurrentIndex(1);
  emit w.CbOperario()->activated(1);
  Escribir(w.EditHoras(), "3");
  EXPECT_EQ(w.EditImporteTotal()->text(), "60,00");
  w.BtnAceptar()->click();
  EXPECT_EQ(Num("HorRepAverEqui", w.Linea().Linea(), "COD_AVERIA"), doc.Documento());
  doc.Edicion().Cancelar();
}

TEST_F(LineasVentanasTest, TheListWindowAddsThroughItsDialogAndShowsTheLines) {
  testing::TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  const TDescripcionLineas desc = testing::ManoObraMaquina();
  const QString& ini = ini_;
  int propios = 0;
  const std::unique_ptr<TFormLineas> propia = ListaManoObra(doc, desc, {{"BtnPropio", "Propio", [&] { ++propios; }}});
  TFormLineas& lista = *propia;
  lista.show();
  EXPECT_EQ(lista.Grid()->rowCount(), 0);
  ASSERT_NE(lista.Navegador(), nullptr);
  lista.Anadir();
  lista.Anadir();
  EXPECT_EQ(lista.Grid()->rowCount(), 2);
  EXPECT_EQ(lista.Etiqueta("PnlNumReg")->text(), "2");
  lista.findChild<QToolButton*>("BtnPropio")->click();
  EXPECT_EQ(propios, 1);

  // The same lines in a read-only detail grid: no toolbar.
  TFormLineas detalle(
      ctx(), "TFormHorasAverMaquina",
      [&](app::lists::TPageState& estado) {
        return std::make_unique<TListaLineas>(ctx(), equipo_, doc.Documento(), desc, estado, ini);
      },
      false, {}, {});
  detalle.show();
  EXPECT_EQ(detalle.Grid()->rowCount(), 2);
  EXPECT_EQ(detalle.Navegador(), nullptr);
  EXPECT_EQ(detalle.findChild<QToolButton*>("AccionAnadir"), nullptr);
  doc.Edicion().Cancelar();
}

// A line dialog that raises: with the kind's failure hook the hook gets the
// error, the lines show as stored (one written before the failure too) and
// the editor's Accept is re-evaluated; without one the error goes on.
TEST_F(LineasVentanasTest, ALineDialogThatRaisesGoesToTheKindsFailureHook) {
  testing::TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  const TDescripcionLineas desc = testing::ManoObraMaquina();
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  int tras = 0;
  TFormLineas lista(
      ctx(), "TFormHorasAverMaquina",
      [&](app::lists::TPageState& estado) { return std::make_unique<TListaLineas>(ctx(), doc, desc, estado, ini); },
      true,
      [&](int modo, int linea) -> bool {
        TLineaManoObra l(ctx(), doc, desc, modo, linea);
        l.Mostrar();
        l.Importe = 45;
        l.Aceptar();
        throw std::runtime_error("fallo tras guardar");
      },
      [&] { ++tras; });
  lista.show();
  EXPECT_THROW(lista.Anadir(), std::runtime_error);
  EXPECT_EQ(tras, 0);
  std::vector<std::string> fallos;
  lista.FijarFallo([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      fallos.emplace_back(x.what());
    }
  });
  EXPECT_NO_THROW(lista.Anadir());
  EXPECT_EQ(fallos, std::vector<std::string>{"fallo tras guardar"});
  EXPECT_EQ(tras, 1);
  EXPECT_EQ(lista.Grid()->rowCount(), 2);
  doc.Edicion().Cancelar();
}

// A page's detail grid reads the lines of the document the page gives it
// while it shows; on a hidden tab it reads them when it shows.
TEST_F(LineasVentanasTest, ADetailGridOnAHiddenTabReadsItsLinesWhenItShows) {
  testing::TAveriaMaquina doc(ctx(), equipo_, "GRUA", QDate(2026, 3, 2));
  const TDescripcionLineas desc = testing::ManoObraMaquina();
  const QString& ini = ini_;
  const std::unique_ptr<TFormLineas> propia = ListaManoObra(doc, desc);
  TFormLineas& lista = *propia;
  lista.show();
  lista.Anadir();
  lista.Anadir();
  ASSERT_EQ(lista.Grid()->rowCount(), 2);

  TFormLineas detalle(
      ctx(), "TFormHorasAverMaquina",
      [&](app::lists::TPageState& estado) { return std::make_unique<TListaLineas>(ctx(), equipo_, 0, desc, estado, ini); },
      false, {}, {});
  detalle.show();
  EXPECT_EQ(detalle.Grid()->rowCount(), 0);
  detalle.hide();
  detalle.Cambiar(equipo_, doc.Documento());
  EXPECT_TRUE(detalle.Lista().Filas().empty());  // hidden: not read yet
  detalle.show();
  EXPECT_EQ(detalle.Lista().Filas().size(), 2u);
  EXPECT_EQ(detalle.Grid()->rowCount(), 2);
  // Shown, it reads the document it is given at once.
  detalle.Cambiar(equipo_, 0);
  EXPECT_EQ(detalle.Grid()->rowCount(), 0);
  detalle.Cambiar(equipo_, doc.Documento());
  EXPECT_EQ(detalle.Grid()->rowCount(), 2);
  doc.Edicion().Cancelar();
}

}  // namespace
}  // namespace kit::lineas_ventanas_test
