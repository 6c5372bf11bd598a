/*
 * Lists the next planned maintenance of one vehicle or machine, deletes rows from that plan, and
 * prints a plan report. A TTipoMantto supplies table, key and INI section names, so one window
 * class serves vehicles and equipment. Mostrar is the single reload point: sorting and deletion
 * both end in it. Printing takes another path: ImprimirProxMantto has the rows staged in the local
 * table ListaProxMantto and InformeProxMantto lays out what it finds there, so staging must come
 * first.
 */
#include "app/maintenance/prox_mantto_vista.h"

#include "app/catalogues/informe_catalogo.h"
#include "app/lists/preparar_listas.h"
#include "app/maintenance/comun_mantto.h"
#include "app/shell/estado_programa.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "platform/report/report.h"

namespace mantto {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;

namespace {

// The INI section read by OrdenProxMantto for the report; the window itself uses the section named
// by its TTipoMantto.
const QString kSeccion = QStringLiteral("VerProxManttoVehi");

QString N0(double v) { return common::FormatearNumero(v, 0); }

}  // namespace

// A limit counts only when it is planned (above zero, or a valid date), and one limit within its
// advance is enough. With KmAntelacion 1000 and maintenance due at 50000, a vehicle at 49200 has
// 800 left and is red, while one at 48000 has 2000 left and is not. Overdue work leaves a negative
// remainder, so it is red too for any advance of zero or more.
bool ProxManttoEnRojo(const app::shell::TConfig& config, int km_prox, double horas_prox, const QDate& fecha_prox,
                      int km_vehiculo, double horas_vehiculo, const QDate& hoy) {
  if (km_prox > 0 && config.KmAntelacion >= km_prox - km_vehiculo) return true;
  if (horas_prox > 0 && config.Horas_Antelacion >= horas_prox - horas_vehiculo) return true;
  return fecha_prox.isValid() && config.DiasAntelacion >= hoy.daysTo(fecha_prox);
}

// Equipment has no kilometre rule: both kilometre arguments are ignored, and the advances come
// from settings of its own, Horas_Equipos and Dias_Mantto_Equi.
bool ProxManttoEnRojo(const TTipoMantto& tipo, const app::shell::TConfig& config, int km_prox, double horas_prox,
                      const QDate& fecha_prox, int km_vehiculo, double horas_vehiculo, const QDate& hoy) {
  if (!tipo.Equipo)
    return ProxManttoEnRojo(config, km_prox, horas_prox, fecha_prox, km_vehiculo, horas_vehiculo, hoy);
  if (horas_prox > 0 && horas_prox - horas_vehiculo <= config.Horas_Equipos) return true;
  return fecha_prox.isValid() && hoy.daysTo(fecha_prox) <= config.Dias_Mantto_Equi;
}

QString OrdenColumnaProx(const QString& columna) {
  const TOrdenColumna* o = OrdenDeColumna(TipoManttoVehiculo().OrdenesProx, columna);
  return o == nullptr ? QString() : QString::fromLatin1(o->indice);
}

TVerProxMantto::TVerProxMantto(const calc::CalcContext& ctx, int vehiculo, QString rutaIni, const TTipoMantto& tipo)
    : ctx_(ctx), vehiculo_(vehiculo), ini_(std::move(rutaIni)), tipo_(tipo) {}

// Reloads everything from the INI file and the database: the order, the master's counters and
// title, then the planned rows. It also clears borrados_, so a caller that reports a deletion must
// set the flag afterwards.
void TVerProxMantto::Mostrar() {
  borrados_ = false;
  orden_ = platform::TIniFile(ini_).ReadString(QString::fromLatin1(tipo_.SeccionProx), "OrdenIndice", QString());
  TConsulta v(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbVehi from ") + tipo_.Maestro, "Where Codigo = :c"});
  v.Param("c").SetAsInteger(vehiculo_);
  v.Abrir();
  // Kilometres are read for vehicles only, and a missing master row counts as 0, so the planned
  // rows are still listed, judged against zero counters.
  const int km = v.q().IsEmpty() || tipo_.Equipo ? 0 : Entero(v.Campo("KILOMETROS"));
  const double horas = v.q().IsEmpty() ? 0 : Numero(v.Campo(tipo_.Equipo ? "HORAS_TRABAJO" : "TOTAL_HORAS"));
  if (tipo_.Equipo) {
    // "Ver Próximo Mantenimiento" + the machine's type " / " its plate.
    const QString tipo = v.q().IsEmpty() ? QString() : calc::Texto(v.Campo("S_TIPO_EQUI"));
    const QString matricula = v.q().IsEmpty() ? QString() : calc::Texto(v.Campo("MATRI_EQUI"));
    titulo_ = QStringLiteral("Ver Próximo Mantenimiento ") + (tipo.isEmpty() ? matricula : tipo + " / " + matricula);
  } else if (!v.q().IsEmpty()) {
    const QString unidad = calc::Texto(v.Campo("COD_UNIDAD"));
    titulo_ = QStringLiteral("Próximo Mantenimiento ") + calc::Texto(v.Campo("S_MARCA")) + " " +
              calc::Texto(v.Campo("S_MODELO")) + ", " + calc::Texto(v.Campo("MATRICULA")) +
              (unidad.isEmpty() ? QString() : " / " + unidad + " ");
  }
  // The saved index name does not go into the SQL as it stands; OrdenarPor derives the Order By
  // text from it and the orders of this type.
  const std::string orden = OrdenarPor(tipo_.OrdenesProx, orden_);
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbProx from ") + tipo_.Prox,
               std::string("Where ") + tipo_.Clave + " = :v", "Order By " + orden});
  q.Param("v").SetAsInteger(vehiculo_);
  filas_.clear();
  const QDate hoy = ctx_.Hoy();
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaProxMantto f;
    f.Codigo = Entero(q.Campo("CODIGO"));
    f.Tarea = calc::Texto(q.Campo(tipo_.Equipo ? "S_TAREA" : "TAREA"));
    if (!tipo_.Equipo) f.KmProx = Entero(q.Campo("KMPROXMANTTO"));
    f.HorasProx = Numero(q.Campo("HORASPROXMANTTO"));
    f.FechaProx = calc::Fecha(q.Campo("FECHAPROXMANTTO"));
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Falta = calc::CalcularFaltaProxMantto(f.KmProx, f.HorasProx, f.FechaProx, km, horas, hoy);
    f.Rojo = ProxManttoEnRojo(tipo_, ctx_.Config(), f.KmProx, f.HorasProx, f.FechaProx, km, horas, hoy);
    filas_.push_back(f);
  }
}

// The order is written before the reload because Mostrar reads it back from the file; without the
// write the click would have no effect. A column without an order keeps the current one.
void TVerProxMantto::ClicTitulo(const QString& columna) {
  const TOrdenColumna* o = OrdenDeColumna(tipo_.OrdenesProx, columna);
  if (o != nullptr) orden_ = QString::fromLatin1(o->indice);
  platform::TIniFile(ini_).WriteString(QString::fromLatin1(tipo_.SeccionProx), "OrdenIndice", orden_);
  Mostrar();
}

// The namespace is needed: inside the class the plain name would find this member, not the free
// function.
bool TVerProxMantto::ConDerecho() const { return mantto::ConDerecho(ctx_, ctx_.estado->fEliminar()); }

// Deletes the given rows, and the master's notices once no row is left, in one unit of work; an
// exception on the way skips Confirmar. The key condition keeps a code of another master from
// being deleted. With rows 4, 5 and 6, deleting 4 and 5 leaves the notices alone; deleting 6 then
// removes them as well.
void TVerProxMantto::Borrar(const std::vector<int>& codigos) {
  calc::TUnidadTrabajo uow(ctx_);
  for (int codigo : codigos) {
    TConsulta q(ctx_, TBase::Principal,
                {std::string("Delete from ") + tipo_.Prox, std::string("Where Codigo = :c and ") + tipo_.Clave + " = :v"});
    q.Param("c").SetAsInteger(codigo);
    q.Param("v").SetAsInteger(vehiculo_);
    q.Ejecutar();
  }
  TConsulta quedan(ctx_, TBase::Principal,
                   {std::string("Select Codigo Into Memory DbQuedan from ") + tipo_.Prox,
                    std::string("Where ") + tipo_.Clave + " = :v"});
  quedan.Param("v").SetAsInteger(vehiculo_);
  quedan.Abrir();
  if (quedan.q().IsEmpty()) {
    // Nothing planned any more: the master's notices go too.
    for (const std::string& sql :
         {std::string("Delete from ") + tipo_.Avisos + " Where " + tipo_.ClaveAvisos + " = :CodMatri",
          std::string("Delete from ") + tipo_.Pendientes + " Where " + tipo_.Clave + " = :CodMatri"}) {
      TConsulta q(ctx_, TBase::Principal, {sql});
      q.Param("CodMatri").SetAsInteger(vehiculo_);
      q.Ejecutar();
    }
  }
  uow.Confirmar();
  Mostrar();
}

// Deletes the rows loaded by the last Mostrar, not whatever the table holds now: a row added
// meanwhile survives and, with it, the master's notices. The right, the empty list and the user's
// answer are checked in that order, each refusal returning false.
bool TVerProxMantto::EliminarTodos() {
  if (!ConDerecho()) return false;
  if (filas_.empty()) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Próximo Mantenimiento."),
                           QStringLiteral("La base de datos de Próximo Mantenimiento está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"),
                               QStringLiteral("¿Desea eliminar todos los  registros?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  std::vector<int> codigos;
  for (const TFilaProxMantto& f : filas_) codigos.push_back(f.Codigo);
  Borrar(codigos);
  // Set after Borrar, whose closing Mostrar clears the flag.
  borrados_ = true;
  return true;
}

bool TVerProxMantto::Eliminar(int codigo) {
  if (!ConDerecho()) return false;
  if (filas_.empty()) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Próximo Mantenimiento."),
                           QStringLiteral("La base de datos está vacía."), common::TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"),
                               QStringLiteral("¿Desea eliminar el registro seleccionado?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  Borrar({codigo});
  borrados_ = true;
  return true;
}

// An empty selection must stop here: Borrar would still run its check for remaining rows and could
// delete the notices.
bool TVerProxMantto::EliminarSeleccionados(const std::vector<int>& codigos) {
  if (!ConDerecho() || codigos.empty()) return false;
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"),
                               QStringLiteral("¿Desea eliminar el/los registro/s seleccionado/s?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  Borrar(codigos);
  return true;
}

int PrepararInformeProxMantto(const calc::CalcContext& ctx, bool soloUno, int vehiculo, bool conEquipos,
                              const std::function<void()>& paso) {
  {
    // Removes the rows of the previous run, and the block ends this use of the table before the
    // list is prepared.
    calc::TTabla lista(ctx, TBase::Local, "ListaProxMantto");
    lista->EmptyTable();
  }
  const app::lists::TCriteriosVehiculos c = CriteriosInforme(ctx, soloUno, vehiculo);
  app::lists::TProgreso progreso([&paso](int) {
    if (paso) paso();
  });
  return app::lists::PrepararListaProxMantto({ctx.sesion, ctx.base}, {ctx.sesion_local, ctx.base_local}, c,
                                             conEquipos, progreso);
}

platform::report::PreparedReport InformeProxMantto(const calc::CalcContext& ctx, const QString& orden) {
  const app::shell::TConfig& config = ctx.Config();
  const QDate hoy = ctx.Hoy();
  calc::TTabla lista(ctx, TBase::Local, "ListaProxMantto");
  // An empty order sets no index, so the table is read in the order it opens with.
  if (!orden.isEmpty()) lista->SetIndexName(calc::Ansi(orden));
  const QString titulo = QStringLiteral("Próximo Mantenimiento");
  // Builds a complete report, heading included, from the rows it is handed; PaginaPorValor
  // receives it together with the field EMPRESA. The day is taken once outside, so each report
  // built here counts its remaining days from the same date.
  auto preparar = [&](platform::report::RowSource& filas) {
    using platform::report::RowView;
    platform::report::Report r;
    r.title = titulo;
    r.page.orientation = QPageLayout::Landscape;
    r.SetSource(&filas);
    r.SetPrintTime(ctx.estado->Reloj.Ahora());
    catalogos::CabeceraCatalogo(r, config, titulo);
    auto numero = [](const RowView& v, const char* campo) { return v.Value(campo).toDouble(); };
    platform::report::Group& empresa = r.AddGroupByField("EMPRESA");
    empresa.header.AddExpression({0, 0, 150, 6}, [](const RowView& v) { return "Empresa: " + v.Text("EMPRESA"); })
        .Bold();
    platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
    vehiculo.header.height = 12;
    vehiculo.header.AddExpression({0, 0, 40, 6}, [](const RowView& v) { return "Código " + v.Text("COD_UNIDAD"); });
    vehiculo.header.AddExpression({40, 0, 110, 6}, [](const RowView& v) {
      return v.Text("S_MATRICULA") + " / " + v.Text("MARCA") + ",  " + v.Text("MODELO");
    }).Bold();
    vehiculo.header.AddDataText({150, 0, 60, 6}, "TIPO_VEHI");
    // Small counters leave only the label: kilometres show from 1 up, hours from anything above 0.
    vehiculo.header.AddExpression({210, 0, 35, 6}, [numero](const RowView& v) {
      const double km = numero(v, "KILOMETROS");
      return QStringLiteral("Km:  ") + (km >= 1 ? N0(km) : QString());
    });
    vehiculo.header.AddExpression({245, 0, 35, 6}, [numero](const RowView& v) {
      const double h = numero(v, "HORAS");
      return QStringLiteral("Horas:  ") + (h > 0 ? common::FormatearImporte(h) : QString());
    });
    const char* titulos[] = {"Tarea", "Kilómetros", "Faltan", "Horas", "Faltan", "Fecha", "Anterior", "Días Faltan"};
    // Each x is the previous x plus its width (80 + 30 = 110), and the last column ends at 250 +
    // 27 = 277. The detail cells below use the same indexes, so titles and values stay aligned
    // when a column is changed here.
    const double x[] = {0, 80, 110, 140, 170, 200, 225, 250};
    const double ancho[] = {80, 30, 30, 30, 30, 25, 25, 27};
    for (int i = 0; i < 8; ++i) vehiculo.header.AddLabel({x[i], 6, ancho[i], 6}, titulos[i]).Bold();
    platform::report::Band& d = r.Detail();
    d.AddDataText({x[0], 0, ancho[0], 5}, "TAREA");
    d.AddExpression({x[1], 0, ancho[1], 5}, [numero](const RowView& v) {
      return numero(v, "KMPROXMANTTO") > 0 ? N0(numero(v, "KMPROXMANTTO")) : QString();
    });
    d.AddExpression({x[2], 0, ancho[2], 5}, [numero](const RowView& v) {
      // Both figures are needed: due at 60000 with 58500 driven gives 1500, and with 61000 driven
      // gives -1000. Without current kilometres the cell stays blank instead of showing the whole
      // due figure as remaining.
      const double prox = numero(v, "KMPROXMANTTO"), km = numero(v, "KILOMETROS");
      return prox > 0 && km > 0 ? N0(prox - km) : QString();
    });
    d.AddExpression({x[3], 0, ancho[3], 5}, [numero](const RowView& v) {
      return numero(v, "HORASPROXMANTTO") > 0 ? common::FormatearImporte(numero(v, "HORASPROXMANTTO")) : QString();
    });
    d.AddExpression({x[4], 0, ancho[4], 5}, [numero](const RowView& v) {
      const double prox = numero(v, "HORASPROXMANTTO"), h = numero(v, "HORAS");
      return prox > 0 && h > 0 ? common::FormatearImporte(prox - h) : QString();
    });
    auto fecha = [](const RowView& v, const char* campo) { return v.Value(campo).toDate(); };
    d.AddExpression({x[5], 0, ancho[5], 5}, [fecha](const RowView& v) {
      // An invalid date formats as an empty text, so a row without a date needs no test here.
      return fecha(v, "FECHAPROXMANTTO").toString("dd/MM/yyyy");
    });
    d.AddExpression({x[6], 0, ancho[6], 5}, [fecha](const RowView& v) { return fecha(v, "FECHA").toString("dd/MM/yyyy"); });
    d.AddExpression({x[7], 0, ancho[7], 5}, [fecha, hoy](const RowView& v) {
      const QDate f = fecha(v, "FECHAPROXMANTTO");
      // Zero means due today and a negative count overdue. The validity test is needed because
      // daysTo returns 0 for an invalid date, which would read as due today.
      return f.isValid() ? N0(static_cast<double>(hoy.daysTo(f))) : QString();
    });
    return r.Prepare();
  };
  return catalogos::PaginaPorValor(lista.t(), "EMPRESA", preparar);
}

// With no saved order the result is empty, and InformeProxMantto then sets no index.
QString OrdenProxMantto(const QString& rutaIni) {
  return platform::TIniFile(rutaIni).ReadString(kSeccion, "OrdenIndice", QString());
}

std::optional<platform::report::PreparedReport> ImprimirProxMantto(const calc::CalcContext& ctx, bool soloUno,
                                                                   int vehiculo, bool conEquipos,
                                                                   const QString& orden,
                                                                   IProgresoMantto* progreso) {
  int filas = 0;
  {
    // The block closes the progress display before the message box appears or the pages are laid
    // out.
    TFaseProgreso fase(progreso, TTituloProgreso::Informe);
    filas = PrepararInformeProxMantto(ctx, soloUno, vehiculo, conEquipos, [&fase] { fase.Avanzar(); });
  }
  if (filas == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Error);
    return std::nullopt;
  }
  return InformeProxMantto(ctx, orden);
}

}  // namespace mantto
