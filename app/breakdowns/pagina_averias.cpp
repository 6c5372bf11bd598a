/*
 * Lists one vehicle's breakdowns and fills the page state with their count, total, filter hint and
 * the detail of the current row. Mostrar loads the saved settings and calls Refrescar, which sends
 * the statement of ConsultaFilas, reads the rows through LeerFilaAveria and hands the current one
 * to MostrarDatos. A new filter is saved first and then takes the same path, so vehiculo_ and
 * filtro_ must be set before Refrescar runs. The three free functions take or ignore the history
 * tables by parameter, so the history page shares them.
 */
#include "app/breakdowns/pagina_averias.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "app/breakdowns/condicion_grupo_averias.h"
#include "app/calc/calc_datos.h"
#include "app/kit/documento_escaneado.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace averias {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;

namespace {

// Mostrar reads its settings from this section and the base class receives the same name, so both
// must keep using this constant.
const QString kSeccion = QStringLiteral("AveriasVehi");
const QString kTituloTotal = QStringLiteral("Total Averías: ");
// The tab on which AlturaPanel gives a fixed height and MoverPanel ignores the new one.
constexpr int kPaginaImportes = 5;

constexpr kit::TOrdenColumna kOrdenes[] = {{"FECHAINICIO", "Orden_FechaIni", "FechaInicio"},
                                           {"FECHAFIN", "Orden_FechaFin", "FechaFin"},
                                           {"S_TALLER", "Orden_Taller", "S_Taller"},
                                           {"KILOMETROS", "Orden_Km", "Kilometros"},
                                           {"HORAS", "Orden_Horas", "Horas"},
                                           {"NUM_PEDIDO", "Orden_Pedido", "Num_Pedido"}};

}  // namespace

// A state of -1, or a saved number outside 0 to 2, gives an empty text, and ConsultaFilas adds no
// state condition for it either.
QString TFiltroAverias::TextoEstado() const {
  switch (Estado) {
    case 0: return QStringLiteral(" Vehículos en Taller - ");
    case 1: return QStringLiteral(" Vehículos Reparados - ");
    case 2: return QStringLiteral(" Vehículos en Taller y Reparados - ");
    default: return {};
  }
}

TPaginaAverias::TPaginaAverias(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni)
    : TPaginaDocumentos(ctx, estado, std::move(rutaIni),
                        {kSeccion, QStringLiteral("La base de datos de Averias está vacía."),
                         QStringLiteral("Error al editar Averia."), QStringLiteral("Error al eliminar Averia."),
                         kOrdenes}) {
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionEliminarFiltroAverVehi",
                            "AccionDocEscaneadoA", "AccionDocEscaneadoR", "AccionBuscarAver",
                            "AccionBuscarSiguienteAver"});
}

// The vehicle is set before Refrescar because the statement selects by it. The inner block ends
// the life of the ini object before the list is read.
void TPaginaAverias::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  ctx_.estado->PantallaActual = kPaginaAverias;
  {
    const platform::TIniFile ini(ini_);
    // A new workstation starts with the breakdowns in the workshop.
    filtro_.Estado = ini.ReadInteger(kSeccion, "EstadoAveria", 0);
    filtro_.Taller = ini.ReadInteger(kSeccion, "Taller", 0);
    filtro_.Grupo = ini.ReadInteger(kSeccion, "Grupo", 0);
    filtro_.Desde = LeerFecha(ini, "FechaDel");
    filtro_.Hasta = LeerFecha(ini, "FechaAl");
    // A missing height reads as 0, which AlturaPanel raises to 275.
    altura_panel_ = ini.ReadInteger(kSeccion, "PnlBdaux", 0);
    LeerOrden(ini);
    pagina_ = ini.ReadInteger(kSeccion, "Pagina", 0);
  }
  Refrescar();
  estado_.PonerPaginaActiva("PcNotas", pagina_);
  estado_.HabilitarAccion("AccionBuscarSiguienteAver", false);
}

void TPaginaAverias::ConsultaFilas(calc::TConsulta& q) const {
  app::lists::TTextoFiltro t(app::lists::TTextoFiltro::TUnion::Where);
  t.Clave(QStringLiteral("Matricula = "), vehiculo_, true);
  // States 0 and 1 compare directly and -1 adds nothing. State 2 needs its parentheses, or the
  // "or" would split the conditions that stand beside it.
  if (filtro_.Estado == 0 || filtro_.Estado == 1) {
    t.Condicion(QStringLiteral("Estado_Aver = ") + QString::number(filtro_.Estado));
  } else if (filtro_.Estado == 2) {
    t.Condicion(QStringLiteral("(Estado_Aver = 0 or Estado_Aver = 1)"));
  }
  t.Entre(QStringLiteral("FechaInicio"), filtro_.Desde, filtro_.Hasta);
  t.Clave(QStringLiteral("Taller = "), filtro_.Taller);
  // Codigo is the breakdown's key here: the group rows point to it with their Cod_Averia.
  if (filtro_.Grupo > 0) {
    t.Condicion(CondicionGrupoAverias(ctx_, "GrupoAveriaRealizada", vehiculo_, filtro_.Grupo, QStringLiteral("Codigo")));
  }
  q.Linea("Select * Into Memory DbAverias from Averias");
  q.Linea(t.Resultado().toStdString());
  q.Linea(OrdenSql());
}

// LeerFilas fills filas_ and returns the sum of TotalRep, so count and total come from one
// reading. The detail is shown last because it looks up its row in the list just read.
void TPaginaAverias::Refrescar() {
  TConsulta q(ctx_, TBase::Principal);
  ConsultaFilas(q);
  const double total = LeerFilas(q, LeerFilaAveria, &TFilaAveria::TotalRep);
  estado_.PonerTexto("PnlNumReg", QString::number(filas_.size()));
  // An empty list blanks the label instead of showing a total of zero.
  estado_.PonerTexto("LblImporteTotal", filas_.empty() ? QString() : kit::TextoTotal(kTituloTotal, total, 2));
  estado_.PonerTexto("PnlInfo", kit::LineaVehiculo(ctx_, QStringLiteral(" Averías - "), vehiculo_));
  app::lists::TCriteriosDescripcion c;
  c.Estado = filtro_.TextoEstado();
  c.Taller = filtro_.Taller;
  c.Grupo = filtro_.Grupo;
  c.Desde = filtro_.Desde;
  c.Hasta = filtro_.Hasta;
  kit::PonerPistaFiltro(ctx_, estado_, QStringLiteral("GridAverias"), c, false, filtro_.Activo());
  MostrarDatos(Ultima());
}

// The tables stand in the order labour, materials, external work, the same as the three label sets
// after them; changing one order without the other would put amounts under the wrong label. Both
// sets of tables use the same key fields.
kit::TImportesLineas ImportesLineasAveria(bool historia) {
  return {historia ? "HistoHorRepAver" : "HorasRepAver",
          historia ? "HistoRepuAver" : "RepuAverias",
          historia ? "HistoRepExterna" : "RepExterna",
          "Cod_Averia",
          "Matricula",
          &kit::kEtiquetasManoObraDoc,
          &kit::kEtiquetasMaterialesDoc,
          &kit::kEtiquetasTrabajoExternoDoc};
}

// The statement must bring all the fields named here, from Averias or HistoAverias. Codigo is the
// row's own code in the table read; for history rows the caller reads COD_AVERIA separately.
void LeerFilaAveria(calc::TConsulta& q, TFilaAveria& f) {
  const auto texto = [&q](const char* campo) { return calc::Texto(q.Campo(campo)); };
  const auto numero = [&q](const char* campo) { return Numero(q.Campo(campo)); };
  f.Codigo = Entero(q.Campo("CODIGO"));
  f.Kilometros = Entero(q.Campo("KILOMETROS"));
  f.DiasTaller = Entero(q.Campo("DIAS_TALLER"));
  f.FechaInicio = calc::Fecha(q.Campo("FECHAINICIO"));
  f.FechaFin = calc::Fecha(q.Campo("FECHAFIN"));
  f.Horas = numero("HORAS");
  f.TotalMob = numero("TOTAL_MOB");
  f.TotalMat = numero("TOTAL_MAT");
  f.TotalRepExt = numero("TOTAL_REP_EXT");
  f.TotalRep = numero("TOTAL_REP");
  // The compiler takes the element type of this list from its first entry, so that one must keep
  // std::pair spelled out for the bare braces after it to work.
  for (auto [campo, destino] : {std::pair{"ESTADO", &f.Estado}, {"NUM_PEDIDO", &f.NumPedido}, {"S_TALLER", &f.STaller},
                                {"FACTURA", &f.Factura}, {"AVERIA", &f.Averia}, {"REPARACION", &f.Reparacion},
                                {"OBSERVACIONES", &f.Observaciones}, {"ANVERSO", &f.Anverso}, {"REVERSO", &f.Reverso}})
    *destino = texto(campo);
}

// The code and the row come separately because a history row's lines hang from its CodAveria and
// not from its Codigo. With averia 0 no groups are read, and with a null f the total and the notes
// are blanked, which clears what the previous breakdown left.
QStringList MostrarDetalleAveria(const calc::CalcContext& ctx, app::lists::TPageState& estado, bool historia,
                                 const TFilaAveria* f, int averia, int vehiculo, const QDate& desde,
                                 const QDate& hasta) {
  QStringList grupos;
  if (averia > 0) {
    // Vehicle and equipment group rows share their numbers, so the code alone could bring in
    // another unit's groups; the Matricula condition prevents it.
    TConsulta g(ctx, TBase::Principal,
                {std::string("Select Codigo, S_Grupo_Averia Into Memory DbGrupos from ") +
                     (historia ? "HistoGrupAverReali" : "GrupoAveriaRealizada"),
                 "Where Cod_Averia = :a and Matricula = :v", "Order By Codigo"});
    g.Param("a").SetAsInteger(averia);
    g.Param("v").SetAsInteger(vehiculo);
    for (g.Abrir(); !g.q().Eof(); g.q().Next()) grupos << calc::Texto(g.Campo("S_GRUPO_AVERIA"));
  }
  kit::PonerImportesLineas(ctx, estado, ImportesLineasAveria(historia), averia, vehiculo, desde, hasta);
  estado.PonerTexto("LblImporteRep", f ? common::FormatearImporte(f->TotalRep) : QString());
  estado.PonerTexto("MemoAveria", f ? f->Averia : QString());
  estado.PonerTexto("MemoReparacion", f ? f->Reparacion : QString());
  estado.PonerTexto("MemoNotas", f ? f->Observaciones : QString());
  return grupos;
}

// The code is stored first because FilaActual() is asked for the row right after, and
// ActivarAcciones asks again.
void TPaginaAverias::MostrarDatos(int averia) {
  actual_ = averia;
  grupos_ = MostrarDetalleAveria(ctx_, estado_, false, FilaActual(), averia, vehiculo_, filtro_.Desde,
                                 filtro_.Hasta);
  ActivarAcciones();
}

// The document names come from the current row and stay empty without one, whereas printing and
// searching depend on the list having rows.
void TPaginaAverias::ActivarAcciones() {
  app::lists::TConteosRegistro c;
  c.Maestros = Vehiculos();
  c.Registros = static_cast<long long>(filas_.size());
  c.Filtrado = filtro_.Activo();
  if (const TFilaAveria* f = FilaActual()) {
    c.DocAnverso = f->Anverso;
    c.DocReverso = f->Reverso;
  }
  app::lists::ActivarAccionesRegistro(&estado_, c, ctx_.Config().Almacen_Repu, {});
  estado_.HabilitarAccion("AccionEliminarFiltroAverVehi", filtro_.Activo());
  for (const char* accion :
       {"AccionImpriAverSele", "AccionListaParteTaller1", "AccionListaParteTaller2", "AccionBuscarAver"}) {
    estado_.HabilitarAccion(accion, !filas_.empty());
  }
}

// A saved height of 150 gives 275 and one of 340 stays 340; the amounts page gives 200 in both
// cases and leaves the saved height alone.
int TPaginaAverias::AlturaPanel() const {
  return pagina_ == kPaginaImportes ? 200 : std::max(altura_panel_, 275);
}

void TPaginaAverias::ClicTitulo(const QString& columna) {
  if (OrdenarPorTitulo(columna)) Refrescar();
}

void TPaginaAverias::CambiarPagina(int pagina) {
  pagina_ = pagina;
  estado_.PonerPaginaActiva("PcNotas", pagina);
  Escribir("Pagina", QString::number(pagina));
}

// Ignoring the amounts page keeps its fixed height from replacing the one chosen for the other
// pages. The height is saved as it comes; the minimum is applied on reading.
void TPaginaAverias::MoverPanel(int altura) {
  if (pagina_ == kPaginaImportes) return;
  altura_panel_ = altura;
  Escribir("PnlBdaux", QString::number(altura));
}

// Mostrar reads back these keys except Estado, which holds the wording; the number it needs is in
// EstadoAveria. The longest wording has 35 characters, so the limit of 40 cuts none.
void TPaginaAverias::AplicarFiltro(const TFiltroAverias& filtro) {
  filtro_ = filtro;
  Escribir("Estado", filtro_.TextoEstado().left(40));
  Escribir("EstadoAveria", QString::number(filtro_.Estado));
  Escribir("Taller", QString::number(filtro_.Taller));
  Escribir("Grupo", QString::number(filtro_.Grupo));
  Escribir("FechaDel", common::TextoFecha(filtro_.Desde));
  Escribir("FechaAl", common::TextoFecha(filtro_.Hasta));
  Refrescar();
}

// The default filter has state -1, and saving it keeps Mostrar from falling back to the workshop
// state.
void TPaginaAverias::QuitarFiltro() { AplicarFiltro({}); }

// Without a current row an empty name is passed on.
QString TPaginaAverias::DocumentoEscaneado(bool anverso) const {
  const TFilaAveria* f = FilaActual();
  return kit::DocumentoEscaneado(f == nullptr ? QString() : (anverso ? f->Anverso : f->Reverso));
}

}  // namespace averias
