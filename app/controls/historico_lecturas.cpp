/*
 * Moves kilometre and hour readings between the live tables and their history twins, in two ways.
 * Moves by vehicle and date describe their tables in a TConjuntoHistorico and leave the work to
 * THistoryMover. Readings tagged with another record are moved here row by row, copying first and
 * deleting afterwards by the codes that were copied. Since a copy gets a new code, kilometre
 * readings carry the old one in COD_KM, and their trailer rows are relinked through it.
 */
#include "app/controls/historico_lecturas.h"

#include "app/calc/calc_datos.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

std::string Fecha(const QDate& d) { return "'" + d.toString("yyyy-MM-dd").toStdString() + "'"; }

// Gathers the codes into a list before the first vehicle is moved. The clause is joined straight
// to the table name, so it needs its leading space: " Where Codigo = 4" with con_horas becomes "
// Where Codigo = 4 and Total_Horas > 0".
std::vector<int> Vehiculos(const calc::CalcContext& ctx, const std::string& clausula, bool con_horas) {
  std::string donde = clausula;
  if (con_horas) donde += (donde.empty() ? " Where " : " and ") + std::string("Total_Horas > 0");
  TConsulta q(ctx, TBase::Principal, {"Select Codigo Into Memory DbVehi from Matriculas" + donde});
  engine::TEngineQuery& r = q.Abrir();
  std::vector<int> v;
  for (r.First(); !r.Eof(); r.Next()) v.push_back(calc::Entero(r.FieldByName("CODIGO")));
  return v;
}

// Copies the rows a condition selects into another table by field name;
// `ajustar` fills the copy's own fields. The codes copied.
std::vector<int> CopiarFilas(const calc::CalcContext& ctx, const std::string& origen, const std::string& destino,
                             const std::string& condicion,
                             const std::function<void(const engine::TDataSet&, engine::TDataSet&)>& ajustar) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbFilas from " + origen + " " + condicion});
  engine::TEngineQuery& f = q.Abrir();
  std::vector<int> copiados;
  // With nothing to copy, the destination table is not opened.
  if (f.IsEmpty()) return copiados;
  TTabla t(ctx, TBase::Principal, destino);
  for (f.First(); !f.Eof(); f.Next()) {
    t->Append();
    // CODIGO is left out because the copy takes a code of its own in the destination.
    calc::CopiarCamposIguales(f, t.t(), {"CODIGO"});
    // Runs after the general copy, so the values it sets replace those brought from the source
    // row.
    if (ajustar) ajustar(f, t.t());
    t->Post();
    // This is the source row's code, not the copy's: callers use the list to delete the originals.
    copiados.push_back(calc::Entero(f.FieldByName("CODIGO")));
  }
  return copiados;
}

// Deletes by code instead of repeating the condition, so a row that came to match after the copy
// was read is not lost. An empty list does nothing.
void Borrar(const calc::CalcContext& ctx, const std::string& tabla, const std::vector<int>& codigos) {
  for (int c : codigos) {
    TConsulta q(ctx, TBase::Principal, {"Delete from " + tabla + " Where Codigo = :c"});
    q.Param("c").SetAsInteger(c);
    q.Ejecutar();
  }
}

}  // namespace

// The set is built on the first call and lives until the program ends, so movers may keep the
// reference.
const calc::TConjuntoHistorico& ConjuntoKilometros() {
  static const calc::TConjuntoHistorico c = {.nombre = "Kilometros",
                                             .tabla = "Kilometros",
                                             .histo = "HistoKilometros",
                                             .clave_histo = "COD_KM",
                                             .hijos = {{"KmRemolques", "HistoKmRemolques", "COD_KM"}},
                                             .maestro = calc::TMaestroHistorico::Vehiculo,
                                             .campo_maestro = "MATRICULA",
                                             .referencias = {}};
  return c;
}

const calc::TConjuntoHistorico& ConjuntoHoras() {
  static const calc::TConjuntoHistorico c = {.nombre = "HorasTrab",
                                             .tabla = "HorasTrab",
                                             .histo = "HistoHorasTrab",
                                             .clave_histo = "",
                                             .hijos = {},
                                             .maestro = calc::TMaestroHistorico::Vehiculo,
                                             .campo_maestro = "MATRICULA",
                                             .referencias = {}};
  return c;
}

// Both dates are inclusive. Vehicle 12 with only an upper date D gives " Where Matricula = 12 and
// Fecha <= 'D'"; with no criterion the text is empty and selects every reading.
std::string CondicionLecturas(int vehiculo, const QDate& desde, const QDate& hasta) {
  std::string donde;
  const auto anadir = [&](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  if (vehiculo > 0) anadir("Matricula = " + std::to_string(vehiculo));
  if (desde.isValid()) anadir("Fecha >= " + Fecha(desde));
  if (hasta.isValid()) anadir("Fecha <= " + Fecha(hasta));
  return donde;
}

int PasarKmHistorico(const calc::CalcContext& ctx, const std::string& vehiculos, const QDate& desde,
                     const QDate& hasta, const std::function<void(int)>& tras_copiar) {
  calc::THistoryMover mover(ctx, ConjuntoKilometros());
  mover.TrasCopiar = tras_copiar;
  int movidas = 0;
  for (int v : Vehiculos(ctx, vehiculos, false)) {
    // The vehicle is archived before its readings, and also when none of them falls in the range.
    calc::CopiarRegistroMatri(ctx, v);
    movidas += mover.MoverAHistorico(CondicionLecturas(v, desde, hasta));
  }
  return movidas;
}

int PasarHorasHistorico(const calc::CalcContext& ctx, const std::string& vehiculos, const QDate& desde,
                        const QDate& hasta) {
  calc::THistoryMover mover(ctx, ConjuntoHoras());
  int movidas = 0;
  for (int v : Vehiculos(ctx, vehiculos, true)) {
    calc::CopiarRegistroMatri(ctx, v);
    movidas += mover.MoverAHistorico(CondicionLecturas(v, desde, hasta));
  }
  return movidas;
}

int DevolverKm(const calc::CalcContext& ctx, int vehiculo, const QDate& desde, const QDate& hasta) {
  return calc::THistoryMover(ctx, ConjuntoKilometros()).DevolverDeHistorico(CondicionLecturas(vehiculo, desde, hasta));
}

int DevolverHoras(const calc::CalcContext& ctx, int vehiculo, const QDate& desde, const QDate& hasta) {
  return calc::THistoryMover(ctx, ConjuntoHoras()).DevolverDeHistorico(CondicionLecturas(vehiculo, desde, hasta));
}

bool BorrarHistoKm(const calc::CalcContext& ctx, int codigo) {
  // `codigo` is the history row's own code, not the live code kept in COD_KM.
  return calc::THistoryMover(ctx, ConjuntoKilometros()).BorrarDeHistorico(" Where Codigo = " + std::to_string(codigo)) ==
         1;
}

bool BorrarHistoHoras(const calc::CalcContext& ctx, int codigo) {
  return calc::THistoryMover(ctx, ConjuntoHoras()).BorrarDeHistorico(" Where Codigo = " + std::to_string(codigo)) == 1;
}

// `codigo` is the record's code on the side the readings leave and `nuevo` its code on the side
// they reach, so the tag is rewritten on each copy. The tag's field name must exist in both the
// live and the history tables. No transaction is opened here: the copies and deletions rely on the
// caller's.
void MoverLecturasEtiquetadas(const calc::CalcContext& ctx, const calc::TConjuntoHistorico& conjunto, int codigo,
                              int nuevo, bool aHistorico) {
  const std::string& tag = conjunto.campo_lecturas;
  const std::string donde = "Where " + tag + " = " + std::to_string(codigo);
  if (aHistorico) {
    const std::vector<int> km =
        CopiarFilas(ctx, "Kilometros", "HistoKilometros", donde, [&](const engine::TDataSet& o, engine::TDataSet& c) {
          // Keeps the live code, which the trailer rows still point to: reading 40 gets COD_KM 40
          // in the history, and its trailer rows move with Cod_Km 40 unchanged.
          c.FieldByName("COD_KM").Assign(o.FieldByName("CODIGO"));
          c.FieldByName(tag).SetAsInteger(nuevo);
        });
    for (int k : km) {
      // The copy is an argument, so it is complete before Borrar deletes the first original.
      Borrar(ctx, "KmRemolques",
             CopiarFilas(ctx, "KmRemolques", "HistoKmRemolques", "Where Cod_Km = " + std::to_string(k), {}));
    }
    Borrar(ctx, "Kilometros", km);
    Borrar(ctx, "HorasTrab", CopiarFilas(ctx, "HorasTrab", "HistoHorasTrab", donde,
                                         [&](const engine::TDataSet&, engine::TDataSet& c) {
                                           c.FieldByName(tag).SetAsInteger(nuevo);
                                         }));
    return;
  }
  // The way back does not use CopiarFilas for the kilometre readings, because that returns the
  // source codes and the trailer rows need the new code of each reading.
  TConsulta h(ctx, TBase::Principal, {"Select * Into Memory DbHistoKm from HistoKilometros " + donde});
  engine::TEngineQuery& f = h.Abrir();
  std::vector<int> devueltas;
  for (f.First(); !f.Eof(); f.Next()) {
    const int anterior = calc::Entero(f.FieldByName("COD_KM"));
    int n = 0;
    {
      TTabla t(ctx, TBase::Principal, "Kilometros");
      t->Append();
      calc::CopiarCamposIguales(f, t.t(), {"CODIGO"});
      t.Campo(tag).SetAsInteger(nuevo);
      t->Post();
      // Read after the Post, while the table is still on the new row, to have the code the reading
      // was given.
      n = calc::Entero(t.Campo("CODIGO"));
    }
    // Relinks the trailer rows: if the reading was 40 and is now 95, the history rows with Cod_Km
    // 40 return with 95. A reading without a former code has no rows to look for.
    if (anterior > 0) {
      Borrar(ctx, "HistoKmRemolques",
             CopiarFilas(ctx, "HistoKmRemolques", "KmRemolques", "Where Cod_Km = " + std::to_string(anterior),
                         [&](const engine::TDataSet&, engine::TDataSet& c) { c.FieldByName("COD_KM").SetAsInteger(n); }));
    }
    devueltas.push_back(calc::Entero(f.FieldByName("CODIGO")));
  }
  // The history readings go last, once each has its live copy and its trailer rows have been
  // moved.
  Borrar(ctx, "HistoKilometros", devueltas);
  Borrar(ctx, "HistoHorasTrab", CopiarFilas(ctx, "HistoHorasTrab", "HorasTrab", donde,
                                            [&](const engine::TDataSet&, engine::TDataSet& c) {
                                              c.FieldByName(tag).SetAsInteger(nuevo);
                                            }));
}

}  // namespace controles
