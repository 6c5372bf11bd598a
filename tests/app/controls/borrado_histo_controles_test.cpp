// Deleting archived control periods, vehicles' and machines' alike, while a
// second workstation holds a period or the notes its pair shares: the held
// period stays whole with its notes, the others go (their notes with the
// pair's last one), no engine error escapes and the run ends with the one
// message that counts what stayed.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/calc/historico.h"
#include "app/controls/borrado_histo_controles.h"
#include "app/controls/historico_controles_equi.h"
#include "app/controls/pagina_histo_controles.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace controles::testing {
namespace {

using calc::testing::TFila;

enum class TRetenida { Periodo, Notas };

struct TCaso {
  const char* nombre;
  friend void PrintTo(const TCaso& c, std::ostream* os) { *os << c.nombre; }
  std::function<const TTablasHistoControles&()> tablas;
  TRetenida retenida;
};

const TCaso kCasos[] = {
    {"periodo_de_vehiculo", TablasHistoControlesVehiculos, TRetenida::Periodo},
    {"notas_de_vehiculo", TablasHistoControlesVehiculos, TRetenida::Notas},
    {"periodo_de_equipo", TablasHistoControlesEquipos, TRetenida::Periodo},
    {"notas_de_equipo", TablasHistoControlesEquipos, TRetenida::Notas},
};

class BorradoHistoControlesTest : public calc::testing::CalcTest, public ::testing::WithParamInterface<TCaso> {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    estado().Derechos.fCrear = estado().Derechos.fModificar = estado().Derechos.fEliminar = true;
    const bool vehiculos = &GetParam().tablas() == &TablasHistoControlesVehiculos();
    for (int i = 0; i < 2; ++i) {
      if (vehiculos) {
        duenos_[i] = Insertar("Matriculas", {{"MATRICULA", engine::TValue(i == 0 ? "1234-ABC" : "5678-DEF")}});
        calc::CopiarRegistroMatri(ctx(), duenos_[i]);
      } else {
        duenos_[i] = Insertar("Equipos1", {{"MATRI_EQUI", engine::TValue(i == 0 ? "E-0001" : "E-0002")}});
      }
    }
  }
  const TTablasHistoControles& T() const { return GetParam().tablas(); }
  int Periodo(int dueno, int anio) {
    return Insertar(T().histo, {{T().dueno, engine::TValue(dueno)},
                                {T().tipo, engine::TValue(kTipo)},
                                {"RENOVACION", engine::TValue(calc::DiaMotor(QDate(anio, 7, 5)))}});
  }
  int Nota(int dueno) {
    return Insertar(T().notas, {{T().notas_dueno, engine::TValue(dueno)},
                                {T().notas_tipo, engine::TValue(kTipo)},
                                {"NUEVA_FECHA", engine::TValue(calc::DiaMotor(QDate(2024, 1, 1)))},
                                {"NOTAS", engine::TValue("REVISAR")}});
  }
  int Periodos(int dueno) { return Contar(T().histo, "Where " + T().dueno + " = " + std::to_string(dueno)); }
  int Notas(int dueno) { return Contar(T().notas, "Where " + T().notas_dueno + " = " + std::to_string(dueno)); }

  // The page's run over every owner: the vehicles' "Todos los Registros",
  // the machines' deletion under an empty filter.
  void BorrarTodo() {
    if (&T() == &TablasHistoControlesVehiculos()) {
      TPaginaHistoControles pagina(ctx(), QString::fromStdString(carpeta_ + "/Config.ini"));
      pagina.Mostrar();
      pagina.EliminarTodos([](TFiltroHistoControles&) { return true; });
    } else {
      BorrarHistoControlesEqui(ctx(), 0, TFiltroHistoControlesEqui{});
    }
  }

  static constexpr int kTipo = 7;
  int duenos_[2] = {0, 0};
};

TEST_P(BorradoHistoControlesTest, LoRetenidoQuedaEnteroConSusNotasYLoDemasSeBorra) {
  const int viejo = Periodo(duenos_[0], 2022);
  const int ultimo = Periodo(duenos_[0], 2023);
  Periodo(duenos_[1], 2023);
  const int nota = Nota(duenos_[0]);
  Nota(duenos_[1]);
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  {
    const bool periodo = GetParam().retenida == TRetenida::Periodo;
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, periodo ? T().histo : T().notas);
    ASSERT_TRUE(bloqueo->Locate("CODIGO", engine::TValue(periodo ? ultimo : nota)));
    bloqueo->Edit();
    try {
      BorrarTodo();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "escaped: " << e.what();
    }
    bloqueo->Cancel();
  }
  // The older period went (its pair keeps a period, so its notes stay);
  // the held one stays whole with the pair's notes; the other owner's
  // period went with its notes.
  EXPECT_EQ(Contar(T().histo, "Where Codigo = " + std::to_string(viejo)), 0);
  EXPECT_EQ(Contar(T().histo, "Where Codigo = " + std::to_string(ultimo)), 1);
  EXPECT_EQ(Notas(duenos_[0]), 1);
  EXPECT_EQ(Periodos(duenos_[1]), 0);
  EXPECT_EQ(Notas(duenos_[1]), 0);
  QStringList textos;
  for (const common::TDialogoMostrado& d : respuestas.Mostrados()) textos << d.texto;
  const QString aviso = QString::fromUtf8("1 registros no se han podido eliminar: están en uso en otro puesto.");
  EXPECT_EQ(textos.count(aviso), 1) << textos.join(" | ").toStdString();
  EXPECT_EQ(textos.filter(QStringLiteral("Error")).size(), 0) << textos.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Duenos, BorradoHistoControlesTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCaso>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace controles::testing
