/*
 * Runs the criteria controls of the vehicle filter and the dialog around them.
 * TControlesCriteriosVehi keeps, for each criterion, the value, the text shown and whether it can
 * be removed, and these three must change together. The grid addresses criteria by row, and the
 * row methods turn the row into a criterion and call the named ones. TFiltroVehiDialogo loads the
 * criteria in Mostrar and, in Aceptar, saves them for the current vehicles or for the history.
 */
#include "app/vehicles/filtro_vehiculos_dialogo.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"

namespace vehicles {

namespace {

struct TCatalogoCriterio {
  const char* tabla;
  const char* campo;
};

// The catalogue of a lookup criterion; null for the state and the dates.
const TCatalogoCriterio* Catalogo(TCriterioVehi criterio) {
  // Indexed by the criterion's value, so the entries must keep the order of the first five
  // criteria.
  static const TCatalogoCriterio catalogos[] = {
      {"Empresas", "EMPRESA"}, {"TipoVehi", "TIPO_VEHI"}, {"Marcas", "MARCA"},
      {"Modelos", "MODELO"},   {"LocaVehi", "LOCALIZACION"},
  };
  const int i = static_cast<int>(criterio);
  return i < 5 ? &catalogos[i] : nullptr;
}

std::size_t Indice(TCriterioVehi criterio) { return static_cast<std::size_t>(criterio); }

bool EsFecha(TCriterioVehi criterio) {
  return criterio == TCriterioVehi::FechaMatricula || criterio == TCriterioVehi::FechaAlta;
}

}  // namespace

const std::array<TCriterioVehi, kCriteriosVehi>& TodosCriteriosVehi() {
  using C = TCriterioVehi;
  // This order is also the row order of the grid: row 0 is the company, row 5 the state, rows 6
  // and 7 the dates.
  static const std::array<TCriterioVehi, kCriteriosVehi> todos = {
      C::Empresa, C::TipoVehi, C::Marca, C::Modelo, C::Localizacion, C::Estado, C::FechaMatricula, C::FechaAlta};
  return todos;
}

QString BotonQuitarCriterio(TCriterioVehi criterio) {
  // Indexed by the criterion's value; a new criterion needs its button name at the same position.
  static const char* const botones[] = {"BtnEliminaFiltroE",        "BtnEliminaFiltroTV",
                                        "BtnEliminaFiltroMarca",    "BtnEliminaFiltroModelo",
                                        "BtnEliminaFiltroLocaVehi", "BtnEliminaFiltroEstadoVehi",
                                        "BtnEliminaFiltroDel",      "BtnEliminaFiltroAl"};
  return QString::fromLatin1(botones[Indice(criterio)]);
}

// `estados` is how many states are offered, from index 0 up: with 5, the combined state 5 cannot
// be chosen.
TControlesCriteriosVehi::TControlesCriteriosVehi(const calc::CalcContext& ctx, int estados, bool modelosDeMarca)
    : ctx_(ctx), estados_(estados), modelosDeMarca_(modelosDeMarca) {}

// Gives the member itself, so callers can write to it. Whatever is not a catalogue criterion falls
// to the state, so dates must be sorted out before a write.
int& TControlesCriteriosVehi::Codigo(TCriterioVehi criterio) {
  switch (criterio) {
    case TCriterioVehi::Empresa: return criterios_.CodEmpresa;
    case TCriterioVehi::TipoVehi: return criterios_.TipoVehi;
    case TCriterioVehi::Marca: return criterios_.Marca;
    case TCriterioVehi::Modelo: return criterios_.Modelo;
    case TCriterioVehi::Localizacion: return criterios_.Localizacion;
    default: return criterios_.EstadoVehi;
  }
}

int TControlesCriteriosVehi::CodigoDe(TCriterioVehi criterio) const {
  // The cast lets the const reader share the switch above; Codigo only picks the member and its
  // value is copied out.
  return const_cast<TControlesCriteriosVehi*>(this)->Codigo(criterio);
}

QDate& TControlesCriteriosVehi::Fecha(TCriterioVehi criterio) {
  // Anything but FechaMatricula yields FechaAlta, so callers first make sure the criterion is a
  // date.
  return criterio == TCriterioVehi::FechaMatricula ? criterios_.FechaMatricula : criterios_.FechaAlta;
}

void TControlesCriteriosVehi::Mostrar(const CriteriosFiltroVehi& criterios) {
  criterios_ = criterios;
  // Everything is cleared first because the loop skips criteria that are unset or not found, which
  // must show as empty.
  textos_.fill(QString());
  habilitados_.fill(false);
  marcaModelos_ = 0;
  for (TCriterioVehi c : TodosCriteriosVehi()) {
    const std::size_t i = Indice(c);
    if (const TCatalogoCriterio* cat = Catalogo(c)) {
      const int codigo = CodigoDe(c);
      if (codigo <= 0) continue;
      calc::TConsulta q(ctx_, calc::TBase::Principal,
                        {"Select " + std::string(cat->campo) + " From " + cat->tabla, "Where Codigo = :Codigo"});
      q.Param("Codigo").SetAsInteger(codigo);
      if (q.Abrir().IsEmpty()) continue;  // kept in the criteria, shown as none
      textos_[i] = calc::Texto(q.q().Fields(0));
      habilitados_[i] = true;
      // Set only for a brand found in its catalogue; otherwise it stays 0 and models of all brands
      // are offered.
      if (c == TCriterioVehi::Marca && modelosDeMarca_) marcaModelos_ = codigo;
    } else if (c == TCriterioVehi::Estado) {
      // A state beyond the offered list stays in the criteria but shows as none.
      if (criterios_.EstadoVehi >= 0 && criterios_.EstadoVehi < estados_) {
        textos_[i] = CaptionEstadoFiltroVehi(criterios_.EstadoVehi);
        habilitados_[i] = true;
      }
    } else if (Fecha(c).isValid()) {
      textos_[i] = common::TextoFecha(Fecha(c));
      habilitados_[i] = true;
    }
  }
}

void TControlesCriteriosVehi::Elegir(TCriterioVehi criterio, int codigo) {
  const std::size_t i = Indice(criterio);
  if (criterio == TCriterioVehi::Estado) {
    if (codigo < 0 || codigo >= estados_) throw std::out_of_range("Estado de vehículo fuera de la lista");
    criterios_.EstadoVehi = codigo;
    criterios_.SEstadoVehi = CaptionEstadoFiltroVehi(codigo);
    textos_[i] = criterios_.SEstadoVehi;
    habilitados_[i] = true;
    return;
  }
  if (EsFecha(criterio)) throw std::invalid_argument("Una fecha se escribe, no se elige de una lista");
  // The options are read again, so a record deleted since the list was shown, or a model outside
  // the chosen brand, raises and leaves the criteria as they were.
  for (const TOpcionCatalogo& o : Opciones(criterio)) {
    if (o.Codigo != codigo) continue;
    Codigo(criterio) = codigo;
    textos_[i] = o.Texto;
    habilitados_[i] = true;
    // From here on the model list is narrowed to this brand.
    if (criterio == TCriterioVehi::Marca && modelosDeMarca_) marcaModelos_ = codigo;
    return;
  }
  throw std::out_of_range("El registro elegido ya no existe");
}

void TControlesCriteriosVehi::Quitar(TCriterioVehi criterio) {
  const std::size_t i = Indice(criterio);
  if (criterio == TCriterioVehi::Estado) {
    // The state needs -1 because 0 is a real state, "En Servicio"; codes go back to 0 and dates to
    // invalid.
    criterios_.EstadoVehi = -1;
    criterios_.SEstadoVehi.clear();
  } else if (EsFecha(criterio)) {
    Fecha(criterio) = QDate();
  } else {
    Codigo(criterio) = 0;
    // Without this the model list would stay narrowed to the removed brand.
    if (criterio == TCriterioVehi::Marca) marcaModelos_ = 0;
  }
  textos_[i].clear();
  habilitados_[i] = false;
}

void TControlesCriteriosVehi::CambiarTextoFecha(TCriterioVehi criterio, const QString& texto) {
  if (!EsFecha(criterio)) throw std::invalid_argument("El criterio no es una fecha");
  const std::size_t i = Indice(criterio);
  // "05/03/2024" is complete; "05/03/20__" still has mask characters and is not.
  const bool completo = texto.size() == 10 && !texto.contains(QLatin1Char(' ')) && !texto.contains(QLatin1Char('_'));
  if (!completo) {
    Fecha(criterio) = QDate();
    // An untouched mask, slashes among blanks, trims to "/  /" and is kept as empty text; a
    // half-typed date is kept as typed.
    textos_[i] = texto.trimmed() == QLatin1String("/  /") ? QString() : texto;
    return;
  }
  const std::optional<QDate> fecha = common::LeerTextoFecha(texto);
  // Raises before the value or the text is changed.
  if (!fecha) throw std::invalid_argument(("'" + texto + "' no es una fecha válida").toStdString());
  Fecha(criterio) = *fecha;
  textos_[i] = texto;
  habilitados_[i] = true;
}

bool TControlesCriteriosVehi::QuitarHabilitado(TCriterioVehi criterio) const { return habilitados_[Indice(criterio)]; }

QString TControlesCriteriosVehi::TextoControl(TCriterioVehi criterio) const { return textos_[Indice(criterio)]; }

std::vector<TOpcionCatalogo> TControlesCriteriosVehi::Opciones(TCriterioVehi criterio) const {
  std::vector<TOpcionCatalogo> opciones;
  if (criterio == TCriterioVehi::Estado) {
    for (int i = 0; i < estados_; ++i) opciones.push_back({i, CaptionEstadoFiltroVehi(i)});
    return opciones;
  }
  const TCatalogoCriterio* cat = Catalogo(criterio);
  if (cat == nullptr) return opciones;
  // Models are narrowed by CodMarca only while a brand is chosen.
  const bool deMarca = criterio == TCriterioVehi::Modelo && marcaModelos_ > 0;
  return kit::OpcionesCatalogo(ctx_, cat->tabla, cat->campo, deMarca ? "CodMarca" : nullptr, marcaModelos_);
}

namespace {
// at() raises for a row outside 0 to 7; a negative row becomes a huge index and raises too.
TCriterioVehi CriterioDeFila(int fila) { return TodosCriteriosVehi().at(static_cast<std::size_t>(fila)); }
}  // namespace

kit::TControlCriterio TControlesCriteriosVehi::Control(int fila) const {
  return EsFecha(CriterioDeFila(fila)) ? kit::TControlCriterio::Fecha : kit::TControlCriterio::Lista;
}

std::vector<kit::TOpcionCriterio> TControlesCriteriosVehi::OpcionesCriterio(int fila) const {
  return Opciones(CriterioDeFila(fila));
}

int TControlesCriteriosVehi::CodigoCriterio(int fila) const {
  // None is -1 and not 0, since 0 is the code of the first state.
  const TCriterioVehi c = CriterioDeFila(fila);
  // A code missing from its catalogue shows as none.
  return habilitados_[Indice(c)] ? CodigoDe(c) : -1;
}

QString TControlesCriteriosVehi::FechaMostrada(int fila) const { return TextoControl(CriterioDeFila(fila)); }

void TControlesCriteriosVehi::ElegirCriterio(int fila, int codigo) { Elegir(CriterioDeFila(fila), codigo); }

void TControlesCriteriosVehi::CambiarFechaCriterio(int fila, const QString& texto) {
  CambiarTextoFecha(CriterioDeFila(fila), texto);
}

void TControlesCriteriosVehi::QuitarCriterio(int fila) { Quitar(CriterioDeFila(fila)); }

bool TControlesCriteriosVehi::QuitarCriterioHabilitado(int fila) const {
  return QuitarHabilitado(CriterioDeFila(fila));
}

// The state's row is the one that answers false.
bool TControlesCriteriosVehi::SuprimirQuita(int fila) const { return CriterioDeFila(fila) != TCriterioVehi::Estado; }

// Offers all six states and ties models to the brand. `matriculas` may be null, and then no table
// is filtered.
TFiltroVehiDialogo::TFiltroVehiDialogo(const calc::CalcContext& ctx, engine::TDataSet* matriculas,
                                       TDestinoFiltroVehi destino)
    : ctx_(ctx),
      matriculas_(matriculas),
      destino_(destino),
      controles_(ctx, static_cast<int>(EstadosFiltroVehi().size()), true) {}

void TFiltroVehiDialogo::Mostrar() {
  // Cleared at opening, so a dialog closed without Aceptar counts as not accepted.
  ctx_.estado->DialogoAceptado = false;
  // The history criteria come from Config.ini, the current ones from the program state in memory.
  controles_.Mostrar(destino_ == TDestinoFiltroVehi::Historico ? LeerCriteriosHistoVehi(ctx_.estado->RutaConfigIni())
                                                                : CriteriosActuales(*ctx_.estado));
}

void TFiltroVehiDialogo::Aceptar() {
  const CriteriosFiltroVehi& c = controles_.Criterios();
  if (destino_ == TDestinoFiltroVehi::Historico) {
    // The history screens read the saved criteria when they refresh.
    GuardarFiltroIni(ctx_.estado->RutaConfigIni(), c, kSeccionHistoMatri);
    ctx_.estado->DialogoAceptado = true;
    return;
  }
  // The file, the program state and the open table are updated in turn and the accepted flag comes
  // last, so a step that raises leaves it false.
  GuardarFiltroIni(ctx_.estado->RutaConfigIni(), c);
  EstablecerCriterios(*ctx_.estado, c);
  if (matriculas_ != nullptr) app::lists::AplicarFiltro(*matriculas_, c.TextoFiltro());
  ctx_.estado->DialogoAceptado = true;
}

}  // namespace vehicles
