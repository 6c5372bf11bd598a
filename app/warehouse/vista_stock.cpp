/*
 * Holds the state behind the stock grid: the filter, the family shown, the column order and one
 * table on StockRep. Mostrar loads the filter and order from Config.ini; later choices change this
 * state, and the rows follow at the next Abrir, which turns it into an index and a filter text.
 * The family on screen is kept apart from the filter and merged into it by Vista. The article
 * panel, the search and the family deletion use queries of their own.
 */
#include "app/calc/tipos_importe.h"
#include "app/warehouse/vista_stock.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/calc/calc_datos.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/warehouse/informe_stock.h"
#include "app/warehouse/reintento.h"
#include "app/warehouse/vista_tabla.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_table.h"

namespace warehouse {
namespace {

const QString kSeccion = QStringLiteral("StockRepu");

// Pairs each sortable grid field with its index; a column such as Cantidad has no entry here.
constexpr TOrdenColumna kOrdenes[] = {
    {"REFERENCIA", "Orden_Referencia"}, {"ARTICULO", "Orden_Articulo"}, {"S_MARCA_ARTI", "Orden_Marca"},
    {"S_MODELO_ARTI", "Orden_Modelo"},  {"TIPO", "Orden_Tipo"},         {"MEDIDA", "Orden_Medida"},
    {"MEDIDA_NEU", "Orden_MedidaNeu"},  {"S_PROVEEDOR", "Orden_Proveedor"},
};
// What the list's rows bring of each article: its code and the grid's
// columns. The article's other figures and notes are read for the article
// on screen alone (NotasArticulo): over a server the grid's rows carry
// only these fields.
constexpr std::string_view kColumnasLista =
    "Codigo;Revisado;Fecha_Rev;Referencia;Articulo;Cantidad;S_Marca_Arti;S_Modelo_Arti;Tipo;Medida;"
    "Medida_Neu;S_Proveedor;Estanteria;Fila;Columna;Caja";

// The family grid's one column: its title saves the by-name order, the
// order the list always has.
constexpr TOrdenColumna kOrdenesFamilia[] = {{"GRUPO", "Orden_Grupo"}};

// A null field stays without a value, so the panel can tell a missing figure from a stored zero.
std::optional<TCurrency> Cifra(const engine::TField& campo) {
  if (campo.IsNull()) return std::nullopt;
  return LeerMonedaCero(campo);
}

}  // namespace

// Figures and texts come from one row; the two stored type codes are turned into rates through
// TTasas. A code of 0 or below returns the empty notes before any query.
TNotasArticulo NotasArticulo(const calc::CalcContext& ctx, int codigo) {
  TNotasArticulo n;
  if (codigo <= 0) return n;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbNotasStock from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return n;
  const auto cifra = [&r](const char* campo) { return Cifra(r.FieldByName(campo)); };
  n.cantidad = cifra("CANTIDAD");
  n.precio = cifra("PRECIO");
  n.importe = cifra("IMPORTE");
  n.descuento = cifra("DESCUENTO");
  n.base_imponible = cifra("BASE_IMPONIBLE");
  n.impuestos = cifra("IMPUESTOS");
  n.total = cifra("TOTAL");
  n.stock_minimo = cifra("STOCK_MINIMO");
  const calc::TTasas tasas(ctx);
  if (!r.FieldByName("TIPO_DESCUENTO").IsNull())
    n.tipo_descuento = tasas.Descuento(calc::Entero(r.FieldByName("TIPO_DESCUENTO")));
  if (!r.FieldByName("TIPO_IMPUESTO").IsNull())
    n.tipo_impuesto = tasas.Impuesto(calc::Entero(r.FieldByName("TIPO_IMPUESTO")));
  n.observaciones = calc::Texto(r.FieldByName("OBSERVACIONES"));
  n.imagen1 = calc::Texto(r.FieldByName("IMAGEN1"));
  n.imagen2 = calc::Texto(r.FieldByName("IMAGEN2"));
  n.documento = calc::Texto(r.FieldByName("DOC_ESCANEADO"));
  return n;
}

TVistaStock::TVistaStock(const calc::CalcContext& ctx)
    : ctx_(ctx),
      orden_(kSeccion, QStringLiteral("IndiceStock"), kOrdenes),
      orden_familias_(kSeccion, QStringLiteral("IndiceFamilia"), kOrdenesFamilia) {}

// Defined here, where calc::TTabla is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
TVistaStock::~TVistaStock() = default;

bool TVistaStock::ConFamilias() const { return ctx_.Config().Familia_Repu; }

std::vector<std::pair<int, QString>> TVistaStock::Familias() const {
  return catalogos::NombresCatalogo(ctx_, "GruposRepu", "GRUPO");
}

bool TVistaStock::ExisteFamilia(int familia) const {
  if (familia <= 0) return false;
  const auto familias = Familias();
  return std::any_of(familias.begin(), familias.end(), [familia](const auto& f) { return f.first == familia; });
}

int TVistaStock::PrimeraFamilia() const {
  const auto familias = Familias();
  return familias.empty() ? 0 : familias.front().first;
}

void TVistaStock::Mostrar() {
  filtro_ = LeerFiltroStock(ctx_.estado->RutaConfigIni());
  orden_.Leer(ctx_.estado->RutaConfigIni());
  if (!ConFamilias()) {
    EliminarFiltro();
    familia_ = 0;
    return;
  }
  // With 7 saved but no longer in the catalogue, and the list starting with 3, the screen shows 3;
  // filtro_ still holds 7, which Vista overrides.
  familia_ = ExisteFamilia(filtro_.familia) ? filtro_.familia : PrimeraFamilia();
}

void TVistaStock::ElegirFamilia(int familia) {
  if (ConFamilias()) familia_ = familia;
}

// A filter that names no family (0) leaves the one on screen as it is.
void TVistaStock::FijarFiltro(const TFiltroStock& filtro) {
  filtro_ = filtro;
  if (ConFamilias() && filtro_.familia > 0) familia_ = filtro_.familia;
}

void TVistaStock::EliminarFiltro() {
  filtro_ = {};
  GuardarFiltroStock(ctx_.estado->RutaConfigIni(), filtro_);
}

void TVistaStock::OrdenarPor(const QString& campo) { orden_.Elegir(campo, ctx_.estado->RutaConfigIni()); }

void TVistaStock::OrdenarFamilias() { orden_familias_.Elegir(QStringLiteral("GRUPO"), ctx_.estado->RutaConfigIni()); }

TFiltroStock TVistaStock::Vista() const {
  TFiltroStock v = filtro_;
  // The family on screen replaces the filter's own, so moving to family 5 under a filter saved
  // with 3 lists family 5.
  v.familia = ConFamilias() ? familia_ : 0;
  return v;
}

engine::TEngineTable& TVistaStock::Abrir() {
  // Created on the first call and kept, so the pointer from Filas stays usable across later calls;
  // the row fields are set once, before the table is first opened.
  if (!tabla_) {
    tabla_ = std::make_unique<calc::TTabla>(ctx_, calc::TBase::Principal, "StockRep", false);
    tabla_->t().SetRowFields(kColumnasLista);
  }
  engine::TEngineTable& t = tabla_->t();
  const std::string indice = calc::Ansi(orden_.Indice());
  const std::string filtro = calc::Ansi(TextoFiltroStock(Vista(), ConFamilias()));
  return AbrirVistaTabla(t, indice, filtro);
}

engine::TEngineTable* TVistaStock::Filas() const { return tabla_ ? &tabla_->t() : nullptr; }

// Finds the code first and changes the view only on success, so a failed search keeps the current
// filter. The cleared filter stays in memory: with families in use, the next Mostrar reads the
// saved one back.
int TVistaStock::BuscarSinFiltros(const QString& referencia) {
  const int codigo = ArticuloPorReferencia(ctx_, referencia);
  if (codigo == 0) {
    common::MostrarMensaje("Atención", "La Referencia no existe", common::TipoMensaje::Atencion);
    return 0;
  }
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Grupo Into Memory BdArti from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  filtro_ = {};
  if (ConFamilias()) {
    filtro_.familia = calc::Entero(q.Campo("Grupo"));
    familia_ = filtro_.familia;
  }
  return codigo;
}

bool TVistaStock::EliminarFamilia() {
  if (!catalogos::ComprobarDerecho(*ctx_.estado, ctx_.estado->Derechos.fEliminar)) return false;
  // Serves the question and also as a check: no family on screen, or no name found for its code,
  // ends here with the error.
  const std::optional<QString> nombre =
      familia_ > 0 ? catalogos::NombrePorCodigo(ctx_, "GruposRepu", "GRUPO", familia_) : std::nullopt;
  if (!nombre) {
    common::MostrarMensaje("Error al eliminar Familia de Repuestos.",
                           "La base de datos de Familias de Repuestos está vacía.", common::TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta("Atención", "Desea eliminar la familia: " + *nombre, true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  const int familia = familia_;
  // The whole block may run again after a lock, so each run opens its own unit of work and queries
  // and alters no member; the view changes only after success.
  const bool hecho = ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    // The vehicle links of the family's articles go with them.
    calc::TConsulta codigos(ctx_, calc::TBase::Principal,
                            {"Select Codigo Into Memory BdArti from StockRep", "Where Grupo = :CodGrupo"});
    codigos.Param("CodGrupo").SetAsInteger(familia);
    engine::TEngineQuery& c = codigos.Abrir();
    for (c.First(); !c.Eof(); c.Next()) {
      calc::TConsulta enlaces(ctx_, calc::TBase::Principal, {"Delete from RepuMatri", "Where Cod_Articulo = :a"});
      enlaces.Param("a").SetAsInteger(calc::Entero(c.FieldByName("Codigo")));
      enlaces.Ejecutar();
    }
    // After the links, because the codes that find those links are read from these very rows.
    calc::TConsulta articulos(ctx_, calc::TBase::Principal, {"Delete from StockRep", "Where Grupo = :CodGrupo"});
    articulos.Param("CodGrupo").SetAsInteger(familia);
    articulos.Ejecutar();
    calc::TConsulta grupo(ctx_, calc::TBase::Principal, {"Delete from GruposRepu", "Where Codigo = :CodGrupo"});
    grupo.Param("CodGrupo").SetAsInteger(familia);
    grupo.Ejecutar();
    uow.Confirmar();
  });
  if (!hecho) return false;
  // Forgotten in memory only; a deleted family still saved in Config.ini is caught by
  // ExisteFamilia on the next Mostrar.
  if (filtro_.familia == familia) filtro_.familia = 0;
  familia_ = PrimeraFamilia();
  return true;
}

}  // namespace warehouse
