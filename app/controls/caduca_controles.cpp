/*
 * Lists the expiry notices of vehicle controls and deletes them one at a time. The criteria live
 * in two public fields and in the ini file: LeerCriterios only loads them, so the caller still has
 * to call Refrescar, whereas Filtrar and Ordenar list again by themselves. Refrescar rebuilds the
 * row vector from a query that uses Condicion and the chosen order. Eliminar takes an index into
 * that vector, so a row number holds only until the next refresh.
 */
#include "app/controls/caduca_controles.h"

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

constexpr const char* kSeccionCaduca = "CaducaControlesVehi";

// The last text of an entry is an Order By list: it starts with the entry's own column and the
// columns after it break ties.
constexpr kit::TOrdenColumna kOrdenesCaduca[] = {
    {"S_MATRICULA", "Orden_Matri", "S_Matricula, S_Tipo_Control, Caducidad"},
    {"COD_UNIDAD", "Orden_CodUnidad", "Cod_Unidad, S_Tipo_Control, Caducidad"},
    {"S_TIPO_CONTROL", "Orden_Control", "S_Tipo_Control, S_Matricula, Caducidad"},
    {"CADUCIDAD", "Orden_Caduca", "Caducidad, S_Tipo_Control, S_Matricula"},
};

}  // namespace

std::span<const kit::TOrdenColumna> OrdenesCaducaControles() { return kOrdenesCaduca; }

// An empty path falls back to the configuration file of ctx.estado; without a state it stays
// empty.
TListaCaducaControles::TListaCaducaControles(const calc::CalcContext& ctx, QString rutaIni)
    : ctx_(ctx),
      ini_(rutaIni.isEmpty() && ctx.estado ? ctx.estado->RutaConfigIni() : std::move(rutaIni)),
      orden_(kSeccionCaduca, "Indice", kOrdenesCaduca) {}

void TListaCaducaControles::LeerCriterios() {
  const platform::TIniFile ini(ini_);
  // A negative stored number becomes 0, no filter, so Condicion and FiltroPropio agree on what
  // counts as a filter.
  Tipo = std::max(0, ini.ReadInteger(kSeccionCaduca, "TipoControl", 0));
  Vehiculo = std::max(0, ini.ReadInteger(kSeccionCaduca, "Matricula", 0));
  orden_.Leer(ini_);
}

void TListaCaducaControles::Escribir() const {
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccionCaduca, "TipoControl", QString::number(Tipo));
  ini.WriteString(kSeccionCaduca, "Matricula", QString::number(Vehiculo));
}

void TListaCaducaControles::Filtrar(int tipo, int vehiculo) {
  Tipo = std::max(0, tipo);
  Vehiculo = std::max(0, vehiculo);
  Escribir();
  Refrescar();
}

void TListaCaducaControles::QuitarFiltro() { Filtrar(0, 0); }

void TListaCaducaControles::Ordenar(const QString& columna) {
  orden_.Elegir(columna, ini_);
  Refrescar();
}

// Returns a whole Where clause, or an empty string when nothing restricts the list. With Tipo 3,
// Vehiculo 12 and no vehicle filter it gives " Where Tipo_Control = 3 and Matricula = 12". The
// values are joined as text, which works because both are integers.
std::string TListaCaducaControles::Condicion() const {
  std::string donde;
  const auto anadir = [&](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  if (Tipo > 0) anadir("Tipo_Control = " + std::to_string(Tipo));
  if (Vehiculo > 0) anadir("Matricula = " + std::to_string(Vehiculo));
  // The notice rows carry the vehicle's state, company, make, model and
  // type under their own names; location and dates do not apply.
  calc::TColumnasVehiculo columnas;
  columnas.empresa = "Empre_Matri";
  columnas.marca = "Marca_Vehi";
  columnas.modelo = "Modelo_Vehi";
  columnas.localizacion = nullptr;
  columnas.fecha_matricula = nullptr;
  columnas.fecha_alta = nullptr;
  const std::string vehiculos = calc::CondicionVehiculos(ctx_.estado->FiltroVehiculos, 0, columnas);
  // The vehicle condition brings its own leading " Where ", 7 characters; they are cut so that
  // anadir can put " Where " or " and " in front, depending on what is already there.
  if (!vehiculos.empty()) anadir(vehiculos.substr(std::string(" Where ").size()));
  return donde;
}

void TListaCaducaControles::Refrescar() {
  filas_.clear();
  // A null field means no order column, and the expiry date is used instead. Codigo ends the order
  // in both cases, so rows that tie on everything else still come out in a fixed sequence.
  const char* campo = orden_.Campo();
  TConsulta q(ctx_, TBase::Principal,
              {"Select Codigo, Matricula, Tipo_Control, Hay_Notas, Cod_Unidad, S_Matricula, S_Tipo_Control, "
               "Dias_Faltan, Notas, Caducidad",
               "Into Memory DbAvisos from CaducaControles" + Condicion(),
               std::string("Order By ") + (campo ? campo : "Caducidad") + ", Codigo"});
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    TFilaAviso f;
    f.Codigo = calc::Entero(r.FieldByName("CODIGO"));
    f.Vehiculo = calc::Entero(r.FieldByName("MATRICULA"));
    f.Tipo = calc::Entero(r.FieldByName("TIPO_CONTROL"));
    f.HayNotas = calc::Texto(r.FieldByName("HAY_NOTAS"));
    f.Unidad = calc::Texto(r.FieldByName("COD_UNIDAD"));
    f.Matricula = calc::Texto(r.FieldByName("S_MATRICULA"));
    f.STipo = calc::Texto(r.FieldByName("S_TIPO_CONTROL"));
    f.DiasFaltan = calc::Texto(r.FieldByName("DIAS_FALTAN"));
    f.Notas = calc::Texto(r.FieldByName("NOTAS"));
    f.Caducidad = calc::Fecha(r.FieldByName("CADUCIDAD"));
    filas_.push_back(f);
  }
}

bool TListaCaducaControles::Eliminar(int fila) {
  if (!ctx_.estado->fEliminar()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  if (filas_.empty()) {
    common::MostrarMensaje("Error al eliminar Controles pendientes de renovar.",
                           "La base de datos de Controles pendientes de renovar está vacía.", common::TipoMensaje::Error);
    return false;
  }
  // An index outside the list is refused without a message; the empty list was already reported
  // above.
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) return false;
  if (!common::MostrarPregunta("Atención", "Desea borrar el registro seleccionado?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  TConsulta b(ctx_, TBase::Principal, {"Delete from CaducaControles Where Codigo = :c"});
  // The key has to be read before Refrescar, which empties filas_.
  b.Param("c").SetAsInteger(filas_[static_cast<std::size_t>(fila)].Codigo);
  b.Ejecutar();
  Refrescar();
  return true;
}

}  // namespace controles
