// The main window's repair and backup actions: each closes what the window
// works on, shows it modally, frees it, opens the databases again and keeps
// PantallaActual.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "app/shell/forms/form_principal.h"
#include "app/shell/mantenimiento_bd.h"
#include "common/excepciones.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "schema/forms/form_copia_seg_motor.h"
#include "schema/forms/form_reindexar_bd.h"

namespace app::shell::forms {
namespace {

// Opens the databases a window worked on again when it goes, also after an
// exception: the local one, and the main one with its tables when
// `principal`.
struct TReabrirBases {
  TPrograma& programa;
  bool principal;
  ~TReabrirBases() {
    common::EjecutarProtegido([this] {
      ReabrirBaseDatosLocal(programa);
      if (principal) ReabrirTablas(programa);
      return true;
    });
  }
};

}  // namespace

void TFormPrincipal::MantenerTablas(schema::estructura::TOperacionMantenimiento operacion) {
  if (!ConDerechos(programa_.Estado.fModificar())) return;
  TPantallaGuardada pantalla(programa_.Estado);
  CerrarBasesDatos(programa_);
  const TReabrirBases reabrir{programa_, true};
  auto ventana = common::CrearFormulario<schema::forms::TFormReindexarBd>(programa_.Estado.RutaDatos());
  // A served database is maintained through the server, table by table;
  // the data folder of this workstation is not its files.
  const TBasesDatos& bases = programa_.Bases;
  if (bases.BaseServida())
    ventana->PonerBaseDatos(QString::fromStdString(bases.Nombres().Sesion), QString::fromStdString(bases.Nombres().Base));
  using O = schema::estructura::TOperacionMantenimiento;
  switch (operacion) {
    case O::Reordenar: ventana->Reordenar(); break;
    case O::Reindexar: ventana->Reindexar(); break;
    case O::Reparar: ventana->Reparar(); break;
  }
}

void TFormPrincipal::CopiaSeguridad(TCopiaSeguridad copia) {
  const bool restaurar = copia == TCopiaSeguridad::Restaurar || copia == TCopiaSeguridad::RestaurarLocales;
  // Writing over the data needs the modify right; a copy only reads.
  if (restaurar && !ConDerechos(programa_.Estado.fModificar())) return;
  const bool principal = copia == TCopiaSeguridad::Restaurar;
  // The server holds the files of a served database open: a copy written
  // over them from here would mix with what the server keeps in memory.
  if (principal && programa_.Bases.BaseServida()) {
    // The administration program restores it; when it is installed beside
    // this one, it is offered at once.
    const QString texto = QStringLiteral(
        "Los datos compartidos están en el servidor: recupere la copia desde el programa de administración, con el "
        "servidor detenido.");
    const QString admin = common::UnirRuta(QCoreApplication::applicationDirPath(), QStringLiteral("AdminGarventoMU"));
    if (!QFileInfo(admin).isExecutable()) {
      common::MostrarMensaje("Recuperar Copia de Seguridad", texto, common::TipoMensaje::Atencion);
      return;
    }
    if (common::MostrarPregunta("Recuperar Copia de Seguridad",
                                texto + QStringLiteral("\n\n¿Desea abrir ahora el programa de administración?"),
                                false, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion) &&
        !QProcess::startDetached(admin, {}, QFileInfo(admin).absolutePath())) {
      common::MostrarMensaje("Recuperar Copia de Seguridad", "No se ha podido abrir el programa de administración.",
                             common::TipoMensaje::Error);
    }
    return;
  }
  TEstadoPrograma& e = programa_.Estado;
  TPantallaGuardada pantalla(e);
  LeerUltimaCopia(programa_);
  schema::forms::TEstadoCopias estado;
  estado.CarpetaUltimaCopia = e.CarpetaUltimaCopia;
  estado.NombreUltimaCopia = e.NombreUltimaCopia;
  estado.FechaUltimaCopia = e.FechaUltimaCopia.date();
  estado.RestaurandoLocales = copia == TCopiaSeguridad::RestaurarLocales;
  // The window reads or writes the local files whole, the shared ones too
  // on a restore of the shared data.
  if (principal) {
    CerrarBasesDatos(programa_);
  } else {
    programa_.Bases.CerrarTablasLocales();
  }
  const TReabrirBases reabrir{programa_, principal};
  {
    auto ventana = common::CrearFormulario<schema::forms::TFormCopiaSegMotor>(estado, e.RutaDatosLocales());
    if (restaurar) {
      ventana->PonerPagina(schema::forms::TFormCopiaSegMotor::TPagina::Restaurar);
      ventana->CarpetaRestaurar = principal ? e.RutaDatos() : e.RutaDatosLocales();
    } else {
      ventana->PonerPagina(schema::forms::TFormCopiaSegMotor::TPagina::Salvar);
    }
    ventana->ShowModal();
  }
  e.CarpetaCopiaSeg = estado.CarpetaCopiaSeg;
  e.NombreCopiaSeg = estado.NombreCopiaSeg;
  e.CopiaRealizada = estado.CopiaRealizada;
  e.OperacionCancelada = estado.OperacionCancelada;
  e.RestaurandoLocales = estado.RestaurandoLocales;
  if (copia == TCopiaSeguridad::Salvar && e.CopiaRealizada)
    AnotarCopiaRealizada(programa_, e.NombreCopiaSeg, e.CarpetaCopiaSeg);
}

}  // namespace app::shell::forms
