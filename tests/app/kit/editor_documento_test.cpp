// The document editor over the kind the kit's tests declare (a machine's
// breakdown): the reading a new document starts with, its Accept when
// another workstation took the reserved code, its totals as this session
// sees them, and an edit of a record that is gone.
#include "app/kit/editor_documento.h"

#include <gtest/gtest.h>

#include "app/kit/linea_mano_obra.h"
#include "common/excepciones.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/app/kit/documento_prueba.h"

namespace kit::editor_documento_test {
namespace {

using calc::testing::CalcTest;

const TDeclaracionEditor& Declaracion() {
  static const TDeclaracionEditor d{"AveriasEqui",
                                    &calc::TipoDocumento("AveriasEqui"),
                                    "COD_EQUIPO",
                                    "S_EQUIPO",
                                    QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                                    "Breakdown not found",
                                    {"AveriasEqui"}};
  return d;
}

class TAveriaPrueba : public TEditorDocumento {
 public:
  TAveriaPrueba(const calc::CalcContext& ctx, int modo, int equipo, int codigo = 0)
      : TEditorDocumento(ctx, modo, equipo, codigo, Declaracion()) {}

  bool Mostrar() {
    return MostrarDocumento([this] {
      AbrirDocumento([this] { Fecha = ctx_.Hoy(); },
                     [this](calc::TConsulta& q) { Fecha = calc::Fecha(q.Campo("FECHAINICIO")); });
    });
  }
  QDate FechaDocumento() const override { return Fecha; }

  QDate Fecha;
  std::vector<std::string> pasos;

 private:
  void Guardar() override {
    GuardarRegistro(
        [this](calc::TTabla& t) {
          t.Campo("COD_EQUIPO").SetAsInteger(CodigoPropietario());
          t.Campo("FECHAINICIO").SetAsFloat(calc::DiaMotor(Fecha));
        },
        [this](calc::TTabla& t) {
          t.Campo("TOTAL_MOB").SetAsFloat(SumaLineas("HorRepAverEqui", {"TOTAL"}));
        });
    pasos.push_back("registro");
  }
  void TrasStock() override { pasos.push_back("tras stock"); }
  calc::TTablasEscritas Borrar() override { return {}; }
  bool HayCambios() const override { return true; }
  QString TextoPropietario() const override { return "GRUA"; }
};

class EditorDocumentoTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    estado().Derechos = {true, true, true};
    equipo_ = Insertar("Equipos1", {{"MATRI_EQUI", "EQ-0001"}, {"COD_EQUIPO", "E1"}});
  }
  int equipo_ = 0;
};

TEST(LecturaInicial, KilometresOrHoursByTheOwnersControl) {
  struct Caso {
    int control;
    int km;
    double horas;
  } const casos[] = {{0, 1500, 0}, {1, 0, 12.5}, {2, 1500, 12.5}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.control);
    int km = 0;
    double horas = 0;
    LecturaInicial({c.control, 1500, 12.5}, km, horas);
    EXPECT_EQ(km, c.km);
    EXPECT_EQ(horas, c.horas);
  }
}

// Another workstation saves a breakdown under the code ours reserved: ours
// is posted under the next code, its lines follow it and its total counts
// only its own lines.
TEST_F(EditorDocumentoTest, AcceptUnderAnotherCodeKeepsItsLinesAndTotals) {
  TAveriaPrueba ed(ctx(), 1, equipo_);
  ed.Mostrar();
  const int reservado = ed.Documento();
  TLineaManoObra mob(ctx(), ed, testing::ManoObraMaquina(), 1);
  mob.Mostrar();
  mob.Importe = 40;
  ASSERT_TRUE(mob.Aceptar());
  const int linea = mob.Linea();
  // The other workstation adds a line under the same code and saves first.
  testing::TAveriaMaquina otra(ctx2(), equipo_, "GRUA", QDate(2026, 3, 1));
  ASSERT_EQ(otra.Documento(), reservado);
  TLineaManoObra suya(ctx2(), otra, testing::ManoObraMaquina(), 1);
  suya.Mostrar();
  suya.Importe = 1000;
  ASSERT_TRUE(suya.Aceptar());
  otra.Aceptar();
  ASSERT_EQ(otra.Documento(), reservado);

  ASSERT_TRUE(ed.Aceptar());
  EXPECT_TRUE(ed.Aceptado());
  EXPECT_NE(ed.Documento(), reservado);
  EXPECT_EQ(Num("HorRepAverEqui", linea, "COD_AVERIA"), ed.Documento());
  EXPECT_EQ(Num("AveriasEqui", ed.Documento(), "TOTAL_MOB"), 40);
  EXPECT_EQ(ed.pasos, (std::vector<std::string>{"registro", "tras stock"}));
  EXPECT_TRUE(ed.Escritas().count("AveriasEqui"));
}

TEST_F(EditorDocumentoTest, EditingARecordThatIsGoneOpensNothing) {
  const QString registro = QString::fromStdString(carpeta_ + "/errores.txt");
  common::tExcepcion::EstablecerRutaRegistro(registro);
  TAveriaPrueba ed(ctx(), 2, equipo_, 999);
  EXPECT_FALSE(ed.Mostrar());
  common::tExcepcion::EstablecerRutaRegistro({});
  // Recorded for the window to show, with the mode's text.
  const auto error = common::tExcepcion::ErrorActual();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->textoUsuario, ErrorAlIntentar(2));
  common::tExcepcion::Limpiar();
  EXPECT_FALSE(ed.Aceptar());
  EXPECT_FALSE(ed.Aceptado());
  EXPECT_EQ(Contar("AveriasEqui"), 0);
}

}  // namespace
}  // namespace kit::editor_documento_test
