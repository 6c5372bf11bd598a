// The derived vehicle values over EngineSrv: a stale vehicle costs one
// request (its edit's lock goes with its post), none is locked at its edit,
// and the values are those the rule gives, as on a local database.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/shell/actualizacion_diaria.h"
#include "app/shell/arranque.h"
#include "app/shell/campos.h"
#include "app/shell/tabla_abierta.h"
#include "engine/core/remote/protocol.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_table.h"
#include "tests/app/shell/core/servidor_fixture.h"

namespace app::shell {
namespace {

using testing::DiaPrueba;
using testing::TServidorPrueba;
using testing::ValoresPara;

class ActualizacionDiariaRedTest : public testing::ServidorTest {
 protected:
  // Each vehicle's plate -> its derived values as stored, joined by '|'.
  std::map<std::string, std::string> Derivados() {
    engine::TEngineTable& m = programa_->Bases.Tabla("TblMatriculas");
    TTablaAbierta abierta(m);
    m.Refresh();
    std::map<std::string, std::string> valores;
    for (m.First(); !m.Eof(); m.Next()) {
      valores[m.FieldByName("MATRICULA").AsString()] =
          (TextoDe(m.FieldByName("ANIOS_VIDA")) + "|" + TextoDe(m.FieldByName("S_TIPO_MANTTO")) + "|" +
           TextoDe(m.FieldByName("S_REMOLQUE")) + "|" + QString::number(m.FieldByName("VIDA_UTIL").AsFloat()))
              .toStdString();
    }
    return valores;
  }
  void Ejecutar(const std::string& sql) {
    engine::TEngineQuery q;
    q.SetSessionName(programa_->Bases.Nombres().Sesion);
    q.SetDatabaseName(programa_->Bases.Nombres().Base);
    q.SQL().Add(sql);
    q.ExecSQL();
  }
};

TEST_F(ActualizacionDiariaRedTest, AStaleVehicleCostsOneRequestAndGetsTheRulesValues) {
  ASSERT_TRUE(AceptarConexion(programa_->Bases, ValoresPara(servidor_->Puerto(), "Admin", TServidorPrueba::Clave("Admin")),
                              programa_->Conexion, programa_->Credenciales));
  PrepararBasesDatos(*programa_);
  TBasesDatos& bases = programa_->Bases;
  ActualizarDatosVehiculos(bases, DiaPrueba());
  const std::map<std::string, std::string> al_dia = Derivados();
  ASSERT_GE(al_dia.size(), 4u);

  // Every vehicle made stale, then brought up to date again.
  Ejecutar("Update Matriculas Set S_REMOLQUE = '', ANIOS_VIDA = '', VIDA_UTIL = -1");
  const engine::TRemoteTraffic antes = bases.SesionBd.RemoteTraffic();
  ActualizarDatosVehiculos(bases, DiaPrueba());
  const engine::TRemoteTraffic despues = bases.SesionBd.RemoteTraffic();
  const auto enviados = [&](std::uint16_t code) { return despues.ByCode[code] - antes.ByCode[code]; };
  // One write per vehicle and no lock of its own (a lock and a write each
  // cost two requests per vehicle and more).
  EXPECT_EQ(enviados(engine::remote::REQUEST_MODIFYRECORD), al_dia.size());
  EXPECT_LT(enviados(engine::remote::REQUEST_GETCURRECORD), al_dia.size());
  EXPECT_LT(despues.Requests - antes.Requests, 2 * al_dia.size() + 8);
  EXPECT_EQ(Derivados(), al_dia);
}

}  // namespace
}  // namespace app::shell
