// The expired controls screen's rules: its criteria and order kept in
// Config.ini, the vehicle filter applied to the notices, the refusals of a
// notice's deletion; and the renewal list staged by company and plate with
// the notes of the controls that have them.
#include <gtest/gtest.h>

#include "app/calc/calc_datos.h"
#include "app/controls/caduca_controles.h"
#include "app/controls/informe_avisos_controles.h"
#include "app/controls/notas_controles.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

class CaducaInformesTest : public ControlesTest {
 protected:
  void SetUp() override {
    ControlesTest::SetUp();
    hoy_ = QDate(2025, 6, 10);
  }
  QString IniCaduca() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  static std::vector<QString> MatriculasCaduca(const TListaCaducaControles& l) {
    std::vector<QString> m;
    for (const TFilaAviso& f : l.Filas()) m.push_back(f.Matricula + "/" + f.STipo);
    return m;
  }
  // A's ITV (06-20) and insurance (06-12), B's insurance (06-15): all noticed.
  void TresAvisos() {
    ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
    ASSERT_TRUE(Anadir(a_, seguro_, QDate(2024, 6, 12), QDate(2025, 6, 12)));
    ASSERT_TRUE(Anadir(b_, seguro_, QDate(2024, 6, 15), QDate(2025, 6, 15)));
    ASSERT_EQ(Contar("CaducaControles"), 3);
  }
};

TEST_F(CaducaInformesTest, CriteriaAndOrderAreKeptAndTheVehicleFilterApplies) {
  common::TRespuestasSimuladas respuestas;
  Cambiar("Matriculas", b_, {{"ESTADO_VEHI", "4"}});
  TresAvisos();
  TListaCaducaControles lista(ctx(), IniCaduca());
  lista.LeerCriterios();
  lista.Refrescar();
  EXPECT_EQ(MatriculasCaduca(lista), (std::vector<QString>{"1234-ABC/SEGURO", "5678-DEF/SEGURO", "1234-ABC/ITV"}));
  lista.Ordenar("S_MATRICULA");
  EXPECT_EQ(MatriculasCaduca(lista), (std::vector<QString>{"1234-ABC/ITV", "1234-ABC/SEGURO", "5678-DEF/SEGURO"}));
  lista.Filtrar(seguro_, 0);
  EXPECT_TRUE(lista.FiltroPropio());
  EXPECT_EQ(lista.Filas().size(), 2u);
  // Another showing reads the criteria and the order back.
  TListaCaducaControles otra(ctx(), IniCaduca());
  otra.LeerCriterios();
  EXPECT_EQ(otra.Tipo, seguro_);
  EXPECT_EQ(otra.Vehiculo, 0);
  EXPECT_EQ(otra.Orden().Indice(), "Orden_Matri");
  // States 0 to 3 leave out B (state 4); a company keeps only its vehicles.
  struct Caso {
    int estado, empresa;
    std::vector<QString> filas;
  };
  for (const Caso& c : {Caso{5, 0, {"1234-ABC/SEGURO"}}, Caso{4, 0, {"5678-DEF/SEGURO"}},
                        Caso{-1, 2, {"5678-DEF/SEGURO"}}, Caso{-1, 0, {"1234-ABC/SEGURO", "5678-DEF/SEGURO"}}}) {
    estado().FiltroVehiculos.Estado = c.estado;
    estado().FiltroVehiculos.Empresa = c.empresa;
    otra.Refrescar();
    EXPECT_EQ(MatriculasCaduca(otra), c.filas) << c.estado << " " << c.empresa;
  }
  // Removing the screen's criteria keeps the vehicle filter.
  estado().FiltroVehiculos.Estado = 5;
  otra.QuitarFiltro();
  EXPECT_FALSE(otra.FiltroPropio());
  EXPECT_EQ(MatriculasCaduca(otra), (std::vector<QString>{"1234-ABC/ITV", "1234-ABC/SEGURO"}));
  TListaCaducaControles tercera(ctx(), IniCaduca());
  tercera.LeerCriterios();
  EXPECT_EQ(tercera.Tipo, 0);

  // Dropping a notice asks first; the control stays.
  respuestas.EnCola({1, 0});
  EXPECT_FALSE(otra.Eliminar(0));
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Desea borrar el registro seleccionado?");
  EXPECT_TRUE(otra.Eliminar(0));
  EXPECT_EQ(Contar("CaducaControles"), 2);
  EXPECT_EQ(Contar("DatosControles"), 3);
  otra.Filtrar(0, b_);
  ASSERT_TRUE(otra.Filas().empty());
  EXPECT_FALSE(otra.Eliminar(0));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Controles pendientes de renovar está vacía.");
  estado().Derechos.fEliminar = false;
  EXPECT_FALSE(otra.Eliminar(0));
  EXPECT_EQ(Contar("CaducaControles"), 2);
}

TEST_F(CaducaInformesTest, RenewalListStagesByCompanyAndPlateWithTheNotesOfNotedControls) {
  common::TRespuestasSimuladas respuestas;
  TresAvisos();
  TEditorNota nota(ctx(), TModoNota::Anadir, a_, itv_);
  ASSERT_TRUE(nota.Mostrar());
  nota.NuevaFecha = QDate(2025, 6, 25);
  nota.Notas = "LLAMAR AL TALLER";
  ASSERT_TRUE(nota.Aceptar());
  // A note of a control whose notice has no notes flag is not listed.
  Nota(b_, seguro_, QDate(2025, 7, 1), "NO LISTADA");
  ASSERT_EQ(LlenarListaCaducaControles(ctx(), 0, 0), 3);
  EXPECT_EQ(Textos("AuxNotasControles", "NOTAS", {}, calc::TBase::Local), (std::vector<std::string>{"LLAMAR AL TALLER"}));
  EXPECT_EQ(Textos("ListaCaducaControles", "MARCA", {}, calc::TBase::Local),
            (std::vector<std::string>{"IVECO", "IVECO", "IVECO"}));
  {
    calc::TTabla lista(ctx(), calc::TBase::Local, "ListaCaducaControles");
    lista->SetIndexName("Orden_Matri");
    std::vector<QString> orden;
    for (lista->First(); !lista->Eof(); lista->Next()) {
      orden.push_back(calc::Texto(lista.Campo("S_EMPRE_MATRI")) + "/" + calc::Texto(lista.Campo("S_TIPO_CONTROL")));
    }
    EXPECT_EQ(orden, (std::vector<QString>{"AUTOCARES NORTE/SEGURO", "TRANSPORTES SUR/ITV", "TRANSPORTES SUR/SEGURO"}));
  }
  // The screen's criteria; a type without notices lists nothing.
  EXPECT_EQ(LlenarListaCaducaControles(ctx(), seguro_, a_), 1);
  const int tacografo = Insertar("Controles", {{"CONTROL", "TACOGRAFO"}});
  EXPECT_EQ(LlenarListaCaducaControles(ctx(), tacografo, 0), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
  // The vehicle filter's state applies.
  estado().FiltroVehiculos.Estado = 1;
  EXPECT_EQ(LlenarListaCaducaControles(ctx(), 0, 0), 0);
  estado().FiltroVehiculos.Estado = -1;
  // The whole run empties the local tables on the way out.
  EXPECT_TRUE(GenerarInformeCaducaControles(ctx(), 0, 0).has_value());
  EXPECT_EQ(Contar("ListaCaducaControles", {}, calc::TBase::Local), 0);
  EXPECT_EQ(Contar("AuxNotasControles", {}, calc::TBase::Local), 0);
  EXPECT_FALSE(GenerarInformeCaducaControles(ctx(), tacografo, 0).has_value());
  // The work sheet of a notice that is gone: nothing.
  EXPECT_FALSE(ParteControl(ctx(), 9999).has_value());
}

}  // namespace
}  // namespace controles::testing
