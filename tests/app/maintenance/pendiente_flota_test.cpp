// The pending tasks' print of every vehicle the pending window lists, on a
// generated fleet: each vehicle prints, row for row, the tasks its own
// query gives (by name, then as written), and the print asks the server the
// same few things whatever the number of vehicles.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/maintenance/mantto_pendiente.h"
#include "app/maintenance/pendiente_informes.h"
#include "tests/support/flota_informes.h"
#include "tests/support/puesto_remoto.h"

namespace mantto::testing {
namespace {

using calc::TBase;
using calc::TConsulta;
using testsupport::ExpectMismasFilas;
using testsupport::kPeticionesMaximas;

class PendienteFlotaTest : public testsupport::FlotaInformesTest {
 protected:
  // The notices of the fleet: every vehicle but the last ten listed, each
  // with its maintenance records' tasks pending (ten, several of one name);
  // a second row of the same task for the first eighty (the order by name
  // then by code keeps them apart); the last sixty without tasks; tasks of
  // the ten unlisted vehicles stay out of the print.
  void SetUp() override {
    FlotaInformesTest::SetUp();
    Ejecutar(
        "Insert Into QMantto (Cod_Matri, S_Matricula, Cod_Unidad, Empresa, S_Empresa, S_Marca, S_Modelo, "
        "S_Tipo_Vehi) Select Codigo, Matricula, Cod_Unidad, Empresa, S_Empresa, S_Marca, S_Modelo, S_TipoVehi "
        "from Matriculas Where Codigo < " +
        Codigo(230));
    Ejecutar(
        "Insert Into QManttoPdte (Matricula, Tarea, S_Matricula, S_Tarea, Estado) Select Matricula, Tarea, "
        "S_Matricula, S_Tarea, 'PRIMERO' from TareasManttoRealizadas Where Matricula < " +
        Codigo(170) + " or Matricula >= " + Codigo(230));
    Ejecutar(
        "Insert Into QManttoPdte (Matricula, Tarea, S_Matricula, S_Tarea, Estado) Select Matricula, Tarea, "
        "S_Matricula, S_Tarea, 'SEGUNDO' from TareasManttoRealizadas Where Matricula < " +
        Codigo(80));
    ini_ = carpeta_ + "/Config.ini";
  }

  // What each listed vehicle prints, as the print of that vehicle alone
  // read it: its plate, then each pending task's name and status.
  std::vector<QString> Esperadas(const TManttoPendiente& p, bool soloUno) {
    std::vector<QString> empresas;
    std::map<QString, std::vector<const TVehiculoPendiente*>> porEmpresa;
    for (const TVehiculoPendiente& v : p.Vehiculos()) {
      if (soloUno && v.Codigo != p.Seleccionado()) continue;
      if (!porEmpresa.count(v.Empresa)) empresas.push_back(v.Empresa);
      porEmpresa[v.Empresa].push_back(&v);
    }
    std::vector<QString> filas;
    for (const QString& empresa : empresas) {
      for (const TVehiculoPendiente* v : porEmpresa[empresa]) {
        filas.push_back(v->Matricula);
        TConsulta q(ctx(), TBase::Principal,
                    {"Select * Into Memory DbPdteUno from QManttoPdte", "Where Matricula = :v",
                     "Order By S_Tarea, Codigo"});
        q.Param("v").SetAsInteger(v->Vehiculo);
        for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
          filas.push_back(calc::Texto(q.Campo("S_TAREA")) + "|" + calc::Texto(q.Campo("ESTADO")));
        }
      }
    }
    return filas;
  }

  // The printed plates and task lines in page order (a task's name and
  // status, printed side by side, joined as one line).
  static std::vector<QString> Impresas(const platform::report::PreparedReport& informe,
                                       const std::set<QString>& matriculas) {
    std::vector<QString> filas;
    for (const platform::report::PreparedPage& pagina : informe.pages) {
      QString anterior;
      for (const platform::report::DrawItem& item : pagina.items) {
        if (item.type != platform::report::DrawItem::Type::Text) continue;
        if (matriculas.count(item.text)) filas.push_back(item.text);
        if (item.text == "PRIMERO" || item.text == "SEGUNDO") filas.push_back(anterior + "|" + item.text);
        anterior = item.text;
      }
    }
    return filas;
  }

  std::string ini_;
};

TEST_F(PendienteFlotaTest, ThePrintOfEveryListedVehicleIsEachVehiclesOwnTasksInAFewRequests) {
  testsupport::TPuestoRemoto puesto(carpeta_ + "/main", ctx());
  TManttoPendiente p(puesto.ctx(), QString::fromStdString(ini_));
  p.Mostrar();
  ASSERT_EQ(p.Vehiculos().size(), 230u);
  std::set<QString> matriculas;
  for (const TVehiculoPendiente& v : p.Vehiculos()) matriculas.insert(v.Matricula);

  struct TCaso {
    const char* nombre;
    bool soloUno;
    std::size_t vehiculo;  // the window's row selected
  };
  for (const TCaso& caso : {TCaso{"every vehicle", false, 0}, TCaso{"one with repeated tasks", true, 40},
                            TCaso{"one without tasks", true, 200}}) {
    SCOPED_TRACE(caso.nombre);
    p.Seleccionar(p.Vehiculos()[caso.vehiculo].Codigo);
    platform::report::PreparedReport informe;
    const std::uint64_t peticiones =
        puesto.PeticionesDe([&] { informe = InformeTareasPendientes(puesto.ctx(), p, caso.soloUno); });
    EXPECT_LE(peticiones, kPeticionesMaximas);
    const std::vector<QString> esperadas = Esperadas(p, caso.soloUno);
    ASSERT_GT(esperadas.size(), caso.soloUno ? 0u : 2000u);
    ExpectMismasFilas(Impresas(informe, matriculas), esperadas);
  }
}

}  // namespace
}  // namespace mantto::testing
