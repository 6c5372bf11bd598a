/*
 * Drives the accidents page of one vehicle: it restores filter, order and tabs from the ini file,
 * loads the rows and publishes texts and enabled actions in the page state. Control runs down one
 * chain, from Mostrar to Refrescar, MostrarDatos and ActivarAcciones. A new filter or order enters
 * it at Refrescar, and choosing another accident enters at MostrarDatos. Changing a tab only
 * stores its number. The row reader, the orders and the descriptions of the line tables are free
 * functions, usable without the page.
 */
#include "app/incidents/pagina_accidentes.h"

#include <QFileInfo>
#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/kit/documento_escaneado.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/texto_filtro.h"
#include "app/lists/totales_lineas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace incidencias {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;

namespace {

const QString kSeccionAcci = QStringLiteral("AccidentesVehi");

// The middle name is the index name, the same one the accidents report takes as its order.
constexpr kit::TOrdenColumna kOrdenesAcci[] = {{"FECHA", "Orden_Fecha", "Fecha"},
                                               {"S_CONDUCTOR", "Orden_Conductor", "S_Conductor"},
                                               {"KILOMETROS", "Orden_Km", "Kilometros"},
                                               {"HORAS", "Orden_Horas", "Horas"},
                                               {"FACTURA", "Orden_Factura", "Factura"},
                                               {"S_TALLER", "Orden_Taller", "S_Taller"}};

}  // namespace

kit::TImportesLineas ImportesLineasAccidente() {
  return {"HorasRepAccidentes",     "RepuAccidentes",           "RepExternaAcci",
          "Cod_Accidente",          "Matricula",                &kit::kEtiquetasManoObraDoc,
          &kit::kEtiquetasMaterialesDoc, &kit::kEtiquetasTrabajoExternoDoc};
}

std::span<const kit::TOrdenColumna> OrdenesAccidentes() { return kOrdenesAcci; }

kit::TImportesLineas ImportesLineasHistoAccidente() {
  // Starts from a copy of the live description, so key columns and labels stay the same and only
  // the three tables change.
  kit::TImportesLineas l = ImportesLineasAccidente();
  l.mano_obra = "HistoHorRepAcci";
  l.materiales = "HistoRepuAcci";
  l.externos = "HistoRepExtAcci";
  return l;
}

QString TextoVehiculoContrario(const TFilaAccidente& f) {
  // All eight values go in through a single arg call, so a typed text that happens to contain "%1"
  // is kept as it is. With chained calls a later value could replace it.
  return QStringLiteral("Matrícula: %1\nMarca: %2\nModelo: %3\nPropietário: %4\nConductor: %5\nComunicado: %6\n"
                        "Aseguradora: %7\nPóliza Núm: %8")
      .arg(f.MatriculaCon, f.MarcaCon, f.ModeloCon, f.PropietarioCon, f.ConductorCon,
           common::TextoFecha(f.Comunicado), f.SeguroCon, f.PolizaCon);
}

QString FicheroExistente(const QString& ruta) { return kit::DocumentoEscaneado(ruta); }

TPaginaAccidentes::TPaginaAccidentes(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni)
    : TPaginaDocumentos(ctx, estado, std::move(rutaIni),
                        {kSeccionAcci, QStringLiteral("La base de datos de Accidentes está vacía."),
                         QStringLiteral("Error al editar Accidente."), QStringLiteral("Error al eliminar Accidente."),
                         kOrdenesAcci}) {
  // The names that ActivarAcciones enables directly are all declared here; a new action has to be
  // added in both places.
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionEliminarFiltroAcci",
                            "AccionDocEscaneadoA", "AccionAmpliarImagen1", "AccionAmpliarImagen2",
                            "AccionAmpliarImagen3", "AccionAmpliarImagen4", "AccionImprimir", "AccionPasaDatosExcel",
                            "AccionPasarDatosHistoAcci", "AccionConduceMateriales", "BtnAmpliarImagen",
                            "AccionBuscarAcci"});
}

void TPaginaAccidentes::Mostrar(int vehiculo) {
  // Set before anything is loaded, because the query, the line amounts and the info text all use
  // it.
  vehiculo_ = vehiculo;
  ctx_.estado->PantallaActual = kPaginaAccidentes;
  {
    // The ini file is open only for this block and is released before the rows are loaded.
    const platform::TIniFile ini(ini_);
    filtro_.Conductor = ini.ReadInteger(kSeccionAcci, "Conductor", 0);
    filtro_.Taller = ini.ReadInteger(kSeccionAcci, "Taller", 0);
    filtro_.Desde = LeerFecha(ini, "FechaDel");
    filtro_.Hasta = LeerFecha(ini, "FechaAl");
    LeerOrden(ini);
    // A stored tab number may be out of range, so it is brought to the nearest valid one: here 7
    // becomes 1 and -1 becomes 0.
    pagina_datos_ = std::clamp(ini.ReadInteger(kSeccionAcci, "PagDatosActiva", 0), 0, 1);
    pagina_propio_ = std::clamp(ini.ReadInteger(kSeccionAcci, "PagVehiPropio", 0), 0, kPaginaImportesAcci);
    pagina_contrario_ = std::clamp(ini.ReadInteger(kSeccionAcci, "PagVehiContrario", 0), 0, 3);
  }
  Refrescar();
}

std::unique_ptr<TConsulta> TPaginaAccidentes::ConsultaFilas() const {
  app::lists::TTextoFiltro t(app::lists::TTextoFiltro::TUnion::Where);
  t.Clave(QStringLiteral("Matricula = "), vehiculo_, true);
  t.Clave(QStringLiteral("Conductor = "), filtro_.Conductor);
  t.Clave(QStringLiteral("Taller = "), filtro_.Taller);
  t.Desde(QStringLiteral("Fecha"), filtro_.Desde);
  t.Hasta(QStringLiteral("Fecha"), filtro_.Hasta);
  // The filter text is a temporary that lasts only until the query object is built, and the list
  // holds mere views of it. The query must take its text during construction, since it is used
  // after this method returns.
  return std::make_unique<TConsulta>(
      ctx_, TBase::Principal,
      std::initializer_list<std::string_view>{"Select * Into Memory DbAccidentes from Accidentes",
                                              t.Resultado().toStdString(), OrdenSql()});
}

void LeerFilaAccidente(TConsulta& q, TFilaAccidente& f) {
  const auto texto = [&q](const char* campo) { return calc::Texto(q.Campo(campo)); };
  f.Codigo = Entero(q.Campo("CODIGO"));
  f.Fecha = calc::Fecha(q.Campo("FECHA"));
  f.Comunicado = calc::Fecha(q.Campo("COMUNICADO"));
  f.EntraTaller = calc::Fecha(q.Campo("ENTRA_TALLER"));
  f.SaleTaller = calc::Fecha(q.Campo("SALE_TALLER"));
  f.Kilometros = Entero(q.Campo("KILOMETROS"));
  // Tells an empty DIAS_TALLER from a real 0, which DiasTaller alone may not show.
  f.ConDias = !q.Campo("DIAS_TALLER").IsNull();
  f.DiasTaller = Entero(q.Campo("DIAS_TALLER"));
  f.Horas = Numero(q.Campo("HORAS"));
  f.TotalMob = Numero(q.Campo("TOTAL_MOB"));
  f.TotalMat = Numero(q.Campo("TOTAL_MAT"));
  f.TotalRepExt = Numero(q.Campo("TOTAL_REP_EXT"));
  f.Total = Numero(q.Campo("TOTAL"));
  // Needs one column name for each of the kImagenesAccidente slots, in slot order.
  const char* const imagenes[] = {"IMAGEN1", "IMAGEN2", "IMAGEN3", "IMAGEN4"};
  for (int i = 0; i < kImagenesAccidente; ++i) f.Imagenes[i] = texto(imagenes[i]);
  // Pairs each text column with the member it fills. The first entry spells out std::pair so the
  // type of the list can be deduced; the others rely on it. A new text field needs just one more
  // pair.
  for (auto [campo, destino] :
       {std::pair{"S_CONDUCTOR", &f.SConductor}, {"FACTURA", &f.Factura}, {"S_TALLER", &f.STaller},
        {"DATOS_CONDUCTOR", &f.DatosConductor}, {"DESCRIPCION", &f.Descripcion}, {"DANOS_PRO", &f.DanosPro},
        {"ANVERSO", &f.Anverso}, {"MATRICULA_CON", &f.MatriculaCon}, {"MARCA_CON", &f.MarcaCon},
        {"MODELO_CON", &f.ModeloCon}, {"PROPIETARIO_CON", &f.PropietarioCon}, {"CONDUCTOR_CON", &f.ConductorCon},
        {"SEGURO_CON", &f.SeguroCon}, {"POLIZA_CON", &f.PolizaCon}, {"DATOS_CONDUC_CON", &f.DatosConducCon},
        {"DANOS_AJE", &f.DanosAje}, {"OBSERVACIONES", &f.Observaciones}, {"REVERSO", &f.Reverso}})
    *destino = texto(campo);
  // COD_ACCIDENTE is looked up as an optional column, so one reader serves queries with and
  // without it. When it is absent, CodAccidente keeps the value it had.
  if (const engine::TField* c = q.q().FindField("COD_ACCIDENTE")) f.CodAccidente = Entero(*c);
}

void TPaginaAccidentes::Refrescar() {
  const std::unique_ptr<TConsulta> consulta = ConsultaFilas();
  // Has to come first: the row count, the total and the accident shown at the end all depend on
  // the rows loaded here.
  const double total = LeerFilas(*consulta, LeerFilaAccidente, &TFilaAccidente::Total);
  estado_.PonerTexto("PnlNumReg", QString::number(filas_.size()));
  estado_.PonerTexto("LblImporteTotal", kit::TextoTotal(QStringLiteral("Total Accidentes: "), total));
  estado_.PonerTexto("PnlInfo", kit::LineaVehiculo(ctx_, QStringLiteral(" Accidentes - "), vehiculo_));
  app::lists::TCriteriosDescripcion c;
  c.Taller = filtro_.Taller;
  c.Conductor = filtro_.Conductor;
  c.Desde = filtro_.Desde;
  c.Hasta = filtro_.Hasta;
  kit::PonerPistaFiltro(ctx_, estado_, QStringLiteral("GridAccidentesVehi"), c, false, filtro_.Activo());
  MostrarDatos(Ultima());
}

void TPaginaAccidentes::MostrarDatos(int accidente) {
  // Stored before FilaActual is called, which looks for the current accident. If no loaded row
  // matches, the amount is blanked and the actions are set as for no accident.
  actual_ = accidente;
  kit::PonerImportesLineas(ctx_, estado_, ImportesLineasAccidente(), accidente, vehiculo_, filtro_.Desde, filtro_.Hasta);
  const TFilaAccidente* f = FilaActual();
  estado_.PonerTexto("LblImporteAcci", f ? common::FormatearImporte(f->Total) : QString());
  ActivarAcciones();
}

void TPaginaAccidentes::ActivarAcciones() {
  app::lists::TConteosRegistro c;
  c.Maestros = Vehiculos();
  c.Registros = static_cast<long long>(filas_.size());
  c.Filtrado = filtro_.Activo();
  // Starts with every slot false, so with no current accident no picture can be enlarged.
  app::lists::TImagenesPresentes imagenes{};
  if (const TFilaAccidente* f = FilaActual()) {
    c.DocAnverso = f->Anverso;
    for (int i = 0; i < kImagenesAccidente; ++i) {
      // A recorded path is not enough, the file must exist. If IMAGEN2 names a file that has been
      // moved, slot 1 stays false and AccionAmpliarImagen2 is disabled.
      imagenes[static_cast<std::size_t>(i)] = !f->Imagenes[i].isEmpty() && QFileInfo(f->Imagenes[i]).isFile();
    }
  }
  // The general rules of the record lists go first and the page's own calls follow, so that these
  // have the last word on the actions they name.
  app::lists::ActivarAccionesRegistro(&estado_, c, ctx_.Config().Almacen_Repu, imagenes);
  estado_.HabilitarAccion("AccionEliminarFiltroAcci", filtro_.Activo());
  estado_.HabilitarAccion("AccionDocEscaneadoA", !c.DocAnverso.isEmpty());
  estado_.HabilitarAccion("BtnAmpliarImagen", c.Registros > 0);
  estado_.HabilitarAccion("AccionBuscarAcci", c.Registros > 0);
  for (int i = 0; i < kImagenesAccidente; ++i) {
    estado_.HabilitarAccion(QStringLiteral("AccionAmpliarImagen%1").arg(i + 1), imagenes[static_cast<std::size_t>(i)]);
  }
  // Printing, Excel and the move to history depend on there being vehicles, not on the rows of
  // this grid, so they stay enabled when the vehicle shown has no accidents.
  estado_.HabilitarAccion("AccionImprimir", c.Maestros > 0);
  estado_.HabilitarAccion("AccionPasaDatosExcel", c.Maestros > 0);
  estado_.HabilitarAccion("AccionPasarDatosHistoAcci", c.Maestros > 0);
  estado_.HabilitarAccion("AccionConduceMateriales", FilaActual() != nullptr);
}

void TPaginaAccidentes::ClicTitulo(const QString& columna) {
  // The rows are read again only when the click did change the order.
  if (OrdenarPorTitulo(columna)) Refrescar();
}

void TPaginaAccidentes::AplicarFiltro(const TFiltroAccidentes& filtro) {
  // Taken over and stored before the reload. The four keys written must match those Mostrar reads,
  // or the filter would be lost the next time the page is shown.
  filtro_ = filtro;
  Escribir("Conductor", QString::number(filtro_.Conductor));
  Escribir("Taller", QString::number(filtro_.Taller));
  Escribir("FechaDel", common::TextoFecha(filtro_.Desde));
  Escribir("FechaAl", common::TextoFecha(filtro_.Hasta));
  Refrescar();
}

void TPaginaAccidentes::CambiarPaginaDatos(int pagina) {
  pagina_datos_ = pagina;
  // The number is stored unchecked; the range is applied when Mostrar reads it back.
  Escribir("PagDatosActiva", QString::number(pagina));
}

void TPaginaAccidentes::CambiarPaginaPropio(int pagina) {
  pagina_propio_ = pagina;
  Escribir("PagVehiPropio", QString::number(pagina));
}

void TPaginaAccidentes::CambiarPaginaContrario(int pagina) {
  pagina_contrario_ = pagina;
  Escribir("PagVehiContrario", QString::number(pagina));
}

bool TPaginaAccidentes::PuedePasarHistorico() const {
  // Either right is enough, to modify or to delete.
  return kit::ConDerecho(ctx_, ctx_.estado->fModificar() || ctx_.estado->fEliminar());
}

QString TPaginaAccidentes::Documento() const {
  const TFilaAccidente* f = FilaActual();
  return FicheroExistente(f ? f->Anverso : QString());
}

QString TPaginaAccidentes::Imagen(int ranura) const {
  const TFilaAccidente* f = FilaActual();
  // Slots count from 0, so AccionAmpliarImagen1 goes with slot 0. The range is tested before the
  // array is read: with -1, or with no current accident, an empty path is passed on.
  return FicheroExistente(f && ranura >= 0 && ranura < kImagenesAccidente ? f->Imagenes[ranura] : QString());
}

}  // namespace incidencias
