/*
 * Reads a vehicle's meter readings in date order and rebuilds the chain in which each reading
 * starts where the previous one ended. Three table descriptions let the same functions serve
 * kilometres, hours and trailers, with the caller naming the vehicle field. The lookups and the
 * rechaining all rest on that single ordering, by date and then by code.
 */
#include "app/controls/cadena_lecturas.h"

#include "app/calc/calc_datos.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

const TTablaLecturas& LecturasKm() {
  // The last value decides whether rechaining also writes the difference field; for this table
  // RECORRIDO is left untouched.
  static const TTablaLecturas t{"Kilometros", "KM_ANTERIOR", "KM_ACTUAL", "RECORRIDO", false};
  return t;
}
const TTablaLecturas& LecturasHoras() {
  static const TTablaLecturas t{"HorasTrab", "HORAS_ANT", "HORAS_ACT", "HORAS_TRABAJO", true};
  return t;
}
const TTablaLecturas& LecturasRemolque() {
  static const TTablaLecturas t{"KmRemolques", "KM_INICIO", "KM_FIN", "RECORRIDO", true};
  return t;
}

std::vector<TLectura> LecturasEnOrden(const calc::CalcContext& ctx, const TTablaLecturas& t, const std::string& campo,
                                      int vehiculo) {
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Fecha, " + t.anterior + ", " + t.actual + " Into Memory DbLecturas from " + t.tabla,
               "Where " + campo + " = :m", "Order By Fecha, Codigo"});
  q.Param("m").SetAsInteger(vehiculo);
  engine::TEngineQuery& r = q.Abrir();
  std::vector<TLectura> lecturas;
  for (r.First(); !r.Eof(); r.Next()) {
    lecturas.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                        calc::Numero(r.FieldByName(t.anterior)), calc::Numero(r.FieldByName(t.actual))});
  }
  return lecturas;
}

double UltimaLecturaHasta(const calc::CalcContext& ctx, const TTablaLecturas& t, const std::string& campo,
                          int vehiculo, const QDate& fecha, int excluir) {
  double ultima = 0;
  for (const TLectura& l : LecturasEnOrden(ctx, t, campo, vehiculo)) {
    if (l.codigo == excluir) continue;
    // The list is sorted by date, so the first later reading ends the search. An invalid limit
    // date means no limit, and readings without a date never stop the loop. Zero comes back when
    // nothing qualifies.
    if (fecha.isValid() && l.fecha.isValid() && l.fecha > fecha) break;
    ultima = l.actual;
  }
  return ultima;
}

int LecturaAnterior(const std::vector<TLectura>& lecturas, int codigo) {
  int anterior = 0;
  for (const TLectura& l : lecturas) {
    if (l.codigo == codigo) return anterior;
    anterior = l.codigo;
  }
  // A code that is not in the list gets the last reading's code; the first reading, like an empty
  // list, gives 0.
  return anterior;
}

double Encadenar(const calc::CalcContext& ctx, const TTablaLecturas& t, const std::string& campo, int vehiculo,
                 int ancla) {
  const std::vector<TLectura> lecturas = LecturasEnOrden(ctx, t, campo, vehiculo);
  if (lecturas.empty()) return 0;
  std::size_t i = 0;
  if (ancla != 0) {
    while (i < lecturas.size() && lecturas[i].codigo != ancla) ++i;
    // An unknown anchor changes nothing and gives 0, while an anchor of 0 starts from the first
    // reading.
    if (i == lecturas.size()) return 0;
  }
  // The starting reading is not rewritten; its end value feeds the rest. If it ends at 150, a
  // following 100 to 130 becomes 150 to 180, a further 130 to 170 becomes 180 to 220, and 220 is
  // returned.
  double corriente = lecturas[i].actual;
  for (++i; i < lecturas.size(); ++i) {
    const TLectura& l = lecturas[i];
    // Taken from the values loaded before any update, so each reading keeps its own distance or
    // hours while both ends shift.
    const double diferencia = l.actual - l.anterior;
    std::string sql = "Update " + t.tabla + " Set " + t.anterior + " = :Ant, " + t.actual + " = :Act";
    if (t.reescribir_diferencia) sql += ", " + t.diferencia + " = :Dif";
    TConsulta u(ctx, TBase::Principal, {sql, "Where Codigo = :c"});
    u.Param("Ant").SetAsFloat(corriente);
    u.Param("Act").SetAsFloat(corriente + diferencia);
    if (t.reescribir_diferencia) u.Param("Dif").SetAsFloat(diferencia);
    u.Param("c").SetAsInteger(l.codigo);
    u.Ejecutar();
    corriente += diferencia;
  }
  return corriente;
}

}  // namespace controles
