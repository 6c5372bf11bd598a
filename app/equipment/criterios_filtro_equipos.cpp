/*
 * Presents the equipment filter as numbered rows that a generic criteria control can draw, read,
 * change and clear. The rows hold no values of their own: Codigo and Fecha turn a row number into
 * a pointer into the dialog's criteria, so a choice lands there directly. The state is the
 * exception. It has -1 as its blank, takes its items from a fixed list and is changed through the
 * dialog's own methods.
 */
#include "app/equipment/criterios_filtro_equipos.h"

#include "common/controles_fecha.h"

namespace equipos {

namespace {

// Indexed by the row number, so the entries must keep the order of the enum from kEmpresa to
// kLoca. The null pair only holds the place of kEstado: kTipo is 2 and must find TiposEqui at
// index 2.
struct TCatalogoCriterioEqui {
  const char* tabla;
  const char* campo;
};

// The catalogue of a list criterion (null table: the state).
constexpr TCatalogoCriterioEqui kCatalogosCriteriosEqui[] = {
    {"Empresas", "EMPRESA"}, {nullptr, nullptr},         {"TiposEqui", "EQUIPO"},
    {"MarcasEqui", "MARCA"}, {"ModelosEqui", "MODELO"}, {"LocaEqui", "LOCALIZACION"},
};

}  // namespace

TCriteriosFiltroEquipos::TCriteriosFiltroEquipos(const calc::CalcContext& ctx, TDialogoFiltroEquipos& dialogo,
                                                 int estados)
    : ctx_(ctx), dialogo_(dialogo), estados_(estados) {}

// Null for the state, the dates and unknown rows, which lets callers use the result to tell the
// kinds of row apart.
int* TCriteriosFiltroEquipos::Codigo(int c) {
  TFiltroEquipos& f = dialogo_.Criterios();
  switch (c) {
    case kEmpresa: return &f.Empresa;
    case kTipo: return &f.Tipo;
    case kMarca: return &f.Marca;
    case kModelo: return &f.Modelo;
    case kLoca: return &f.Localizacion;
    default: return nullptr;
  }
}

QDate* TCriteriosFiltroEquipos::Fecha(int c) {
  TFiltroEquipos& f = dialogo_.Criterios();
  return c == kDel ? &f.FechaDel : c == kAl ? &f.FechaAl : nullptr;
}

kit::TControlCriterio TCriteriosFiltroEquipos::Control(int c) const {
  return c >= kDel ? kit::TControlCriterio::Fecha : kit::TControlCriterio::Lista;
}

std::vector<kit::TOpcionCriterio> TCriteriosFiltroEquipos::OpcionesCriterio(int c) const {
  std::vector<kit::TOpcionCriterio> opciones;
  if (c == kEstado) {
    if (!mantenerEstado_) opciones.push_back({-1, QString()});
    // Bounded by both counts, so an estados_ larger than the list of names cannot index past its
    // end.
    for (int e = 0; e < estados_ && e < EstadosFiltroEquipos().size(); ++e)
      opciones.push_back({e, EstadosFiltroEquipos().at(e)});
    return opciones;
  }
  // Also guards the catalogue index below, as the date rows have no entry there.
  if (c < kEmpresa || c >= kDel) return opciones;
  opciones.push_back({0, QString()});
  const TCatalogoCriterioEqui& cat = kCatalogosCriteriosEqui[c];
  for (kit::TOpcionCriterio& o : kit::OpcionesCatalogo(ctx_, cat.tabla, cat.campo)) opciones.push_back(std::move(o));
  return opciones;
}

int TCriteriosFiltroEquipos::CodigoCriterio(int c) const {
  if (c == kEstado) return dialogo_.Criterios().Estado;
  // The cast only reaches the non-const lookup; the value is read, not written.
  const int* codigo = const_cast<TCriteriosFiltroEquipos*>(this)->Codigo(c);
  return codigo != nullptr ? *codigo : -1;
}

QString TCriteriosFiltroEquipos::FechaMostrada(int c) const {
  const QDate* fecha = const_cast<TCriteriosFiltroEquipos*>(this)->Fecha(c);
  return fecha != nullptr && fecha->isValid() ? common::TextoFecha(*fecha) : QString();
}

void TCriteriosFiltroEquipos::ElegirCriterio(int c, int codigo) {
  if (c == kEstado) {
    // With estados_ at 3, codes 0 to 2 are items. A 3 or a -1 clears the state, or does nothing
    // when the state must be kept.
    const bool item = codigo >= 0 && codigo < estados_;
    if (item || !mantenerEstado_) dialogo_.ElegirEstado(item ? codigo : -1);
  } else if (int* campo = Codigo(c)) {
    *campo = codigo > 0 ? codigo : 0;
  }
}

void TCriteriosFiltroEquipos::CambiarFechaCriterio(int c, const QString& texto) {
  if (QDate* fecha = Fecha(c)) {
    // Text that is not a date stores a null QDate, so it also wipes the date set before.
    const std::optional<QDate> leida = common::LeerTextoFecha(texto);
    *fecha = leida ? *leida : QDate();
  }
}

void TCriteriosFiltroEquipos::QuitarCriterio(int c) {
  if (c == kEstado) {
    if (!mantenerEstado_) dialogo_.QuitarEstado();
  } else if (int* campo = Codigo(c)) {
    *campo = 0;
  } else if (QDate* fecha = Fecha(c)) {
    *fecha = QDate();
  }
}

bool TCriteriosFiltroEquipos::QuitarCriterioHabilitado(int c) const {
  const TFiltroEquipos& f = dialogo_.Criterios();
  if (c == kEstado) return f.Estado >= 0 && !mantenerEstado_;
  if (c == kDel) return f.FechaDel.isValid();
  if (c == kAl) return f.FechaAl.isValid();
  return CodigoCriterio(c) > 0;
}

}  // namespace equipos
