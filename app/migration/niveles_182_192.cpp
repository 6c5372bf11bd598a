/*
 * Applies one data correction per level to the main database. Each public function gets the level
 * in progress, opens its tables through that level's context and ends in posted rows; the loops
 * written out here call nivel.Punto() once per posted row. Rows are resolved by code, either from
 * a map or prepared copy loaded beforehand or by a query per row. The history copies build on each
 * other: the fuel copy starts from the vehicles already present in HistoMatriculas, so the vehicle
 * copies have to run before it. Money and day counts are delegated to the shared migration
 * helpers.
 */
#include "app/migration/niveles_182_192.h"

#include <QString>
#include <map>
#include <optional>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"
#include "app/shell/errores_motor.h"

namespace migracion {
namespace {

// Every row is edited and posted, even when `arreglo` changes nothing in it. Functions that must
// leave some rows untouched therefore walk their table themselves instead of using this.
template <typename F>
void Recorrer182(const TNivelEnCurso& nivel, std::string_view tabla, F&& arreglo) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    arreglo(t);
    t->Post();
    nivel.Punto();
  }
}

// Whether a table has a row whose key columns equal the values.
bool HayFila(const TNivelEnCurso& nivel, std::string_view tabla,
             const std::vector<std::pair<std::string_view, int>>& claves) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal);
  q.Linea("Select CODIGO From " + std::string(tabla));
  // Column names go into the SQL text and values go in as parameters p0, p1 and so on. Keys
  // Matricula and Cod_Combus give "Where Matricula = :p0" and "and Cod_Combus = :p1". An empty key
  // list adds no condition, so the answer would be whether the table has rows at all.
  for (std::size_t i = 0; i < claves.size(); ++i)
    q.Linea(std::string(i == 0 ? "Where " : "and ") + std::string(claves[i].first) + " = :p" + std::to_string(i));
  // The same index names the parameter here and in the text above, so both loops must walk the
  // keys in the same order.
  for (std::size_t i = 0; i < claves.size(); ++i) q.Param("p" + std::to_string(i)).SetAsInteger(claves[i].second);
  return !q.Abrir().IsEmpty();
}

}  // namespace

// All vehicles are read once into a map, then the route sheets are walked against it, which avoids
// one query per sheet.
void EstadoVehiculoRutas(TNivelEnCurso& nivel) {
  struct TEstado {
    QString matricula;
    // Empty when the stored state is not a whole number. The vehicle stays in the map all the
    // same, so its sheets are logged below instead of being passed over as if the vehicle were
    // unknown.
    std::optional<int> estado;
  };
  std::map<int, TEstado> vehiculos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, MATRICULA, ESTADO_VEHI From Matriculas"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      TEstado v{calc::Texto(r.FieldByName("MATRICULA")), std::nullopt};
      bool entero = false;
      // The whole trimmed text must be a number: " 3 " gives 3, while "3a" or an empty text leaves
      // `entero` false.
      const int estado = calc::Texto(r.FieldByName("ESTADO_VEHI")).trimmed().toInt(&entero);
      if (entero) v.estado = estado;
      vehiculos.try_emplace(calc::Entero(r.FieldByName("CODIGO")), v);
    }
  }
  calc::TTabla hojas(nivel.ctx(), calc::TBase::Principal, "HojasRuta");
  for (hojas->First(); !hojas->Eof(); hojas->Next()) {
    const engine::TField& matricula = hojas.Campo("MATRICULA");
    // A sheet without a vehicle, or with a code that is not in Matriculas, is skipped without a
    // notice; only an unreadable state is logged.
    if (matricula.IsNull()) continue;
    const auto vehiculo = vehiculos.find(matricula.AsInteger());
    if (vehiculo == vehiculos.end()) continue;
    if (!vehiculo->second.estado) {
      app::shell::AnotarAviso(QString("Actualización de datos (nivel %1): el vehículo %2 tiene un estado que no es "
                                      "un número; la hoja de ruta %3 conserva el suyo")
                                  .arg(nivel.Nivel())
                                  .arg(vehiculo->second.matricula)
                                  .arg(calc::Entero(hojas.Campo("CODIGO"))));
      continue;
    }
    hojas->Edit();
    // The text is rebuilt from the parsed number, so a vehicle state of " 03 " reaches the sheet
    // as "3".
    hojas.Campo("ESTADO_VEHI").SetAsString(std::to_string(*vehiculo->second.estado));
    hojas->Post();
    nivel.Punto();
  }
}

void NombreTallerAverias(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo talleres(nivel.ctx(), "Talleres", {"TALLER"});
  // Averias.TALLER holds the code to look up. In each pair the field written comes first and the
  // field read from the copy second.
  CopiarPorCodigo(nivel, "Averias", "TALLER", talleres, {{"S_TALLER", "TALLER"}});
}

namespace {

// A vehicle history copy for each vehicle that rows of `tabla` name and
// that has none yet.
void CopiasHistoVehiculos(const TNivelEnCurso& nivel, std::string_view tabla) {
  calc::TTabla historico(nivel.ctx(), calc::TBase::Principal, "HistoMatriculas");
  calc::TConsulta rutas(nivel.ctx(), calc::TBase::Principal);
  rutas.Linea("Select MATRICULA From " + std::string(tabla));
  for (engine::TEngineQuery& r = rutas.Abrir(); !r.Eof(); r.Next()) {
    const engine::TField& matricula = r.FieldByName("MATRICULA");
    // The check is repeated for every row read, not once per vehicle. A vehicle named by ten rows
    // gets a single copy because the one posted for the first row is found for the other nine.
    if (matricula.IsNull() || HayFila(nivel, "HistoMatriculas", {{"Cod_Matri", matricula.AsInteger()}})) continue;
    calc::TConsulta vehiculo(nivel.ctx(), calc::TBase::Principal,
                             {"Select * Into Memory BdTabla from Matriculas", "Where Codigo = :Codigo"});
    vehiculo.Param("Codigo").SetAsInteger(matricula.AsInteger());
    engine::TEngineQuery& v = vehiculo.Abrir();
    // The code may belong to a vehicle that is no longer in Matriculas; there is nothing to copy
    // then.
    if (v.IsEmpty()) continue;
    historico->Append();
    // The copy gets its own code; COD_MATRI keeps the vehicle's.
    calc::CopiarCamposIguales(v, historico.t(), {"CODIGO"});
    historico.Campo("COD_MATRI").Assign(v.FieldByName("CODIGO"));
    MarcarPrueba(historico.t());
    historico->Post();
    nivel.Punto();
  }
}

}  // namespace

void HistoVehiculosMantto(TNivelEnCurso& nivel) { CopiasHistoVehiculos(nivel, "HistoMantto"); }
// Both levels test the same HistoMatriculas table, so the one that runs second adds only the
// vehicles that the first did not cover.
void HistoVehiculosRutas(TNivelEnCurso& nivel) { CopiasHistoVehiculos(nivel, "HistoRutas"); }

void HistoCombustiblesVehiculos(TNivelEnCurso& nivel) {
  calc::TTabla historico(nivel.ctx(), calc::TBase::Principal, "HistoCombusUsaVehi");
  // COD_MATRI is the vehicle's own code, which is what CombusVehi refers to; the history row's
  // CODIGO would match other vehicles.
  calc::TConsulta vehiculos(nivel.ctx(), calc::TBase::Principal, {"Select COD_MATRI From HistoMatriculas"});
  for (engine::TEngineQuery& h = vehiculos.Abrir(); !h.Eof(); h.Next()) {
    calc::TConsulta usos(nivel.ctx(), calc::TBase::Principal,
                         {"Select * Into Memory BdUsaVehi from CombusVehi", "Where Matricula = :CodigoMatri"});
    usos.Param("CodigoMatri").SetAsInteger(calc::Entero(h.FieldByName("COD_MATRI")));
    for (engine::TEngineQuery& u = usos.Abrir(); !u.Eof(); u.Next()) {
      // Vehicle and fuel together identify a history row. If vehicle 7 has fuel 2 twice in
      // CombusVehi, only the first is copied, and running the level again adds nothing.
      if (HayFila(nivel, "HistoCombusUsaVehi",
                  {{"Matricula", calc::Entero(u.FieldByName("MATRICULA"))}, {"Cod_Combus", calc::Entero(u.FieldByName("COD_COMBUS"))}}))
        continue;
      historico->Append();
      calc::CopiarCamposIguales(u, historico.t(), {"CODIGO"});
      MarcarPrueba(historico.t());
      historico->Post();
      nivel.Punto();
    }
  }
}

void ItinerariosTarifas(TNivelEnCurso& nivel) {
  calc::TTabla itinerarios(nivel.ctx(), calc::TBase::Principal, "Itinerarios");
  calc::TConsulta tarifas(nivel.ctx(), calc::TBase::Principal, {"Select ITINERARIO From TarifaRuta"});
  for (engine::TEngineQuery& t = tarifas.Abrir(); !t.Eof(); t.Next()) {
    const engine::TField& itinerario = t.FieldByName("ITINERARIO");
    // Null and empty texts are both skipped, so no nameless itinerary is created. Equal texts are
    // not merged: two tariffs with the same text give two rows.
    if (itinerario.IsNull() || itinerario.AsString().empty()) continue;
    itinerarios->Append();
    // The tariff's text is a memo: the catalogue keeps what fits.
    engine::TField& nombre = itinerarios.Campo("ITINERARIO");
    const std::string texto = itinerario.AsString();
    // A size of 0 or less is taken as no limit. With a size of 50, a text of 70 chars keeps its
    // first 50; substr counts the chars of the std::string.
    nombre.SetAsString(nombre.Size() > 0 ? texto.substr(0, std::size_t(nombre.Size())) : texto);
    MarcarPrueba(itinerarios.t());
    itinerarios->Post();
    nivel.Punto();
  }
}

void DineroPlazoControles(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  // Today is read once, before the walk, so that all rows count their days from the same date.
  const QDate hoy = nivel.ctx().Hoy();
  Recorrer182(nivel, "DatosControles", [&](calc::TTabla& t) {
    DineroControl(tasas, t.t());
    EscribirDiasFaltan(t.Campo("DIAS_FALTAN"), hoy, calc::Fecha(t.Campo("CADUCIDAD")));
  });
}

void CaducadoAvisosControles(TNivelEnCurso& nivel) {
  const QDate hoy = nivel.ctx().Hoy();
  calc::TTabla avisos(nivel.ctx(), calc::TBase::Principal, "CaducaControles");
  for (avisos->First(); !avisos->Eof(); avisos->Next()) {
    // A notice without expiry date has not expired.
    const QDate caducidad = calc::Fecha(avisos.Campo("CADUCIDAD"));
    // The expiry day itself counts as expired: with today at 10 March, a notice for 10 March is
    // flagged and one for 11 March is not. The flag is only ever set here, not cleared, so later
    // dates keep whatever they had.
    if (!caducidad.isValid() || caducidad > hoy) continue;
    avisos->Edit();
    avisos.Campo("CADUCADO").SetAsBoolean(true);
    avisos->Post();
    nivel.Punto();
  }
}

void ManoObraRepExterna(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  for (const char* tabla : {"RepExterna", "HistoRepExterna"}) {
    calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
    for (t->First(); !t->Eof(); t->Next()) {
      // The stored amount only decides whether the row is handled; its value is then replaced. An
      // amount of 50 with 2 hours at 30 becomes 60.
      if (calc::Numero(t.Campo("IMPORTE_MOB")) <= 0) continue;
      t->Edit();
      app::shell::EscribirMoneda(t.Campo("IMPORTE_MOB"),
                                 app::shell::Producto(app::shell::LeerMonedaCero(t.Campo("HORAS_TALLER")),
                                                      app::shell::LeerMonedaCero(t.Campo("PRECIO_HORA"))));
      // Runs after the new amount is written and before the total is added up, because the sum
      // reads TOTAL_MOB back from the row. TOTAL_MAT is taken as stored.
      CadenaDinero(tasas, t.t(), kDineroMob);
      app::shell::EscribirMoneda(t.Campo("TOTAL"), app::shell::LeerMonedaCero(t.Campo("TOTAL_MOB")) +
                                                       app::shell::LeerMonedaCero(t.Campo("TOTAL_MAT")));
      t->Post();
      nivel.Punto();
    }
  }
}

void RecorridoKilometros(TNivelEnCurso& nivel) {
  Recorrer182(nivel, "Kilometros", [](calc::TTabla& t) {
    // Both readings belong to the same row, so the order of the walk does not matter: 12500 less
    // 12000 stores 500.
    t.Campo("RECORRIDO").SetAsInteger(calc::Entero(t.Campo("KM_ACTUAL")) - calc::Entero(t.Campo("KM_ANTERIOR")));
  });
}

}  // namespace migracion
