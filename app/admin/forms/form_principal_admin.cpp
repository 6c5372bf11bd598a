/*
 * Builds the administration window and links its pages to the server. SesionAdmin carries the
 * administration connection: estado_ and config_ work on it, while SesionBd and baseRemota_ open
 * the server's tables for the users page, renames and copies. Named actions are created first and
 * shared by menu and toolbars; their handlers change the state, then MostrarEstado, MostrarConfig
 * and ActualizarEstadoPantalla redraw from it. Conectar must have succeeded before the data
 * session can open, since that session takes its host and user from SesionAdmin.
 * CerrarPaginaUsuarios is the common way to drop the data session, and it also empties the users
 * grid.
 */
#include "app/admin/forms/form_principal_admin.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "app/admin/arranque_admin.h"
#include "app/admin/editor_usuario.h"
#include "app/admin/forms/form_dialogos_admin.h"
#include "app/admin/forms/form_editar_usuario.h"
#include "app/admin/forms/imagenes_admin.h"
#include "app/admin/textos_admin.h"
#include "app/shell/errores_motor.h"
#include "common/barra_progreso.h"
#include "schema/estructura/perfil_administracion.h"
#include "schema/forms/form_copia_seg_motor.h"
#include "schema/forms/form_estructura_bd.h"
#include "app/shell/claves.h"
#include "app/shell/forms/form_conexion_servidor.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/binding/ansi_text.h"
#include "platform/ini_file.h"

namespace app::admin::forms {

namespace {

// These two indexes follow the order of the addTab calls in the constructor, so moving a page
// means changing them too. The users page keeps its own index in paginaUsuarios_.
constexpr int kPaginaEstado = 0;
constexpr int kPaginaServidor = 1;

QLineEdit* EditSoloLectura() {
  auto* edit = new QLineEdit;
  edit->setReadOnly(true);
  return edit;
}

// With no validator set, the box limits only the length, to five characters; whatever is typed
// goes on as text through GuardarTextosConfig to config_.
QLineEdit* EditNumero() {
  auto* edit = new QLineEdit;
  edit->setMaxLength(5);
  edit->setValidator(nullptr);
  return edit;
}

QString Texto(const std::string& ansi) { return platform::binding::AnsiToQString(ansi); }

// Runs an action; what it raises is shown and logged by the global handler.
template <class F>
void Protegido(F&& accion) {
  // The result is dropped, so a caller can't tell a failed action from a finished one. What must
  // happen in both cases goes after the call, as AbrirPaginaUsuarios does with its redraw.
  common::EjecutarProtegido([&] {
    accion();
    return true;
  });
}

}  // namespace

// The order matters: settings and session names first, then estado_ and config_, then the actions,
// then the menu and pages that look those actions up, and last the drawing of the disconnected
// state, which needs all the controls.
TFormPrincipalAdmin::TFormPrincipalAdmin(const QString& carpeta, QWidget* owner)
    : tFormBase(owner),
      Opciones(common::UnirRuta(carpeta, NombreFicheroOpciones("AdminGarventoMU"))),
      carpeta_(carpeta) {
  setObjectName("FormPrincipal");
  Opciones.Leer();
  ConfigEngineSrv = LeerConfigEngineSrv(RutaConfigEngineSrv(carpeta_));
  SesionAdmin.SetSessionName("SesionAdmin");
  // This name is a key: baseRemota_ and the tables of LeerUsuarios find the session through the
  // same text, so it has to change in all those places together.
  SesionBd.SetSessionName("SesionBd");
  shell::InicializarDatosConexion(Conexion);
  Conexion.DirIp = DireccionAdministracion(ConfigEngineSrv);
  Conexion.Puerto = ConfigEngineSrv.AdminPort;
  estado_ = std::make_unique<TEstadoServidor>(SesionAdmin);
  config_ = std::make_unique<TConfigServidor>(SesionAdmin);

  auto* raiz = new QVBoxLayout(this);
  // Must run before the menu, the toolbar and the pages, since they fetch the actions by name with
  // Find.
  CrearAcciones();
  auto* menu = new QMenuBar;
  auto* servidor = menu->addMenu("&Servidor");
  servidor->addAction(Acciones().Find("AccConectar"));
  servidor->addAction(Acciones().Find("AccDesconectar"));
  servidor->addSeparator();
  servidor->addAction(Acciones().Find("AccCerrar"));
  auto* herramientas = menu->addMenu("Herramientas");
  // The menu shows the two settings actions under longer captions.
  auto* configurar = herramientas->addAction("Configurar el &servidor");
  // This second QAction only forwards. Its trigger runs the shared action, and the shared action's
  // changed signal copies the enabled state back, so the handler and the enabling rule stay in one
  // place.
  connect(configurar, &QAction::triggered, Acciones().Find("AccConfigServidor"), &QAction::trigger);
  connect(Acciones().Find("AccConfigServidor"), &QAction::changed, configurar,
          [configurar, this] { configurar->setEnabled(Acciones().Find("AccConfigServidor")->isEnabled()); });
  auto* opciones = herramientas->addAction("&Opciones del programa");
  connect(opciones, &QAction::triggered, Acciones().Find("AccOpciones"), &QAction::trigger);
  connect(Acciones().Find("AccOpciones"), &QAction::changed, opciones,
          [opciones, this] { opciones->setEnabled(Acciones().Find("AccOpciones")->isEnabled()); });
  for (const char* nombre : {"-", "AccBackup", "AccRestore", "-", "AccRepararBd",
                             "AccOptimizarBd", "AccReindexarBd", "-", "AccValidarDatosPrueba",
                             "AccBorrarDatosPrueba"}) {
    // A "-" in the list stands for a separator; the other entries must be names registered in
    // CrearAcciones.
    if (QString(nombre) == "-") {
      herramientas->addSeparator();
    } else {
      herramientas->addAction(Acciones().Find(nombre));
    }
  }
  auto* ayuda = menu->addMenu("&Ayuda");
  ayuda->addAction(Acciones().Find("AccAcercaDe"));
  raiz->setMenuBar(menu);
  auto* barra = new QToolBar;
  barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const char* nombre : {"AccConectar", "AccDesconectar", "-", "AccConfigServidor", "AccOpciones", "-", "AccCerrar"}) {
    if (QString(nombre) == "-") {
      barra->addSeparator();
    } else {
      barra->addAction(Acciones().Find(nombre));
    }
  }
  raiz->addWidget(barra);
  MainPageControl = new QTabWidget;
  MainPageControl->addTab(CrearPaginaEstado(), "Estado del servidor");
  MainPageControl->addTab(CrearPaginaServidor(), "Configuración del servidor");
  // addTab returns the new page's index, 2 with the two pages above, and the rest of the code
  // compares against it instead of a constant.
  paginaUsuarios_ = MainPageControl->addTab(CrearPaginaUsuarios(), "Gestión de usuarios");
  raiz->addWidget(MainPageControl, 1);
  auto* lineaEstado = new QHBoxLayout;
  StatusPanel = new QLabel;
  lineaEstado->addWidget(StatusPanel, 1);
  auto* PanelLedsServidor = new QWidget;
  PanelLedsServidor->setObjectName("PanelLedsServidor");
  auto* leds = new QHBoxLayout(PanelLedsServidor);
  leds->setContentsMargins(0, 0, 0, 0);
  ImgLedConexion = new QLabel;
  ImgLedConexion->setObjectName("ImgLedConexion");
  ImgLedEstadoServidor = new QLabel;
  ImgLedEstadoServidor->setObjectName("ImgLedEstadoServidor");
  leds->addWidget(ImgLedConexion);
  leds->addWidget(ImgLedEstadoServidor);
  lineaEstado->addWidget(PanelLedsServidor);
  raiz->addLayout(lineaEstado);
  // Connected after the pages are added, so filling the tab control doesn't run it. From here on
  // each change of page, by the user or by setCurrentIndex, passes through this handler.
  connect(MainPageControl, &QTabWidget::currentChanged, this, [this](int pagina) {
    // The signal comes when the page has already changed. Going from page 1 to 0 with an edit
    // pending, PuedeCambiarPagina returns to 1 and asks; Yes goes on to 0 again, No stays on 1 and
    // leaves. Those inner setCurrentIndex calls re-enter this handler, and cambiando_ keeps them
    // from asking a second time.
    if (pagina != kPaginaServidor && config_->Editando() && !cambiando_) {
      // A pending configuration edit keeps its page unless cancelled.
      cambiando_ = true;
      const bool puede = PuedeCambiarPagina();
      if (puede) MainPageControl->setCurrentIndex(pagina);
      cambiando_ = false;
      if (!puede) return;
    }
    // The data session follows the page: entering the users page opens SesionBd and reads the
    // users, and showing another page closes it. A repeated call on the users page costs nothing,
    // as AbrirPaginaUsuarios returns while the session is active.
    if (pagina == paginaUsuarios_) {
      AbrirPaginaUsuarios();
    } else {
      CerrarPaginaUsuarios();
    }
    // Ten seconds between refreshes, in milliseconds. The timer runs only while connected and on
    // the status page, the one page that shows what it reads.
    TimerEstado->setInterval(10000);
    if (Conectado() && pagina == kPaginaEstado) {
      TimerEstado->start();
    } else {
      TimerEstado->stop();
    }
  });
  TimerEstado = new QTimer(this);
  // While another window is active, one of the program's own dialogs included, the tick passes
  // without asking the server.
  connect(TimerEstado, &QTimer::timeout, this, [this] {
    if (isActiveWindow()) RefrescarEstado();
  });
  resize(980, 640);
  {
    // The present position and size are the defaults, so with no saved keys the window stays at
    // 980 by 640. The block closes the ini object before LeerAdminInfo reads the same path.
    platform::TIniFile ini(RutaIni());
    setGeometry(ini.ReadInteger("Main Window", "Left", x()), ini.ReadInteger("Main Window", "Top", y()),
                ini.ReadInteger("Main Window", "Width", width()), ini.ReadInteger("Main Window", "Height", height()));
  }
  // These settings are applied to SesionAdmin, and their host and type are the starting values of
  // the connection dialog. The destructor writes back whatever Conexion holds by then.
  adminInfo_ = LeerAdminInfo(RutaIni());
  AplicarAdminInfo(SesionAdmin, true, adminInfo_);
  TrazarSesion(SesionAdmin, common::UnirRuta(carpeta_, "AdminGarventoMU_Traza.txt"));
  Conexion.Servidor = adminInfo_.RemoteHost.left(50);
  Conexion.TipoConexion = adminInfo_.RemoteType;
  MostrarConfig(false);
  ActualizarEstadoPantalla();
  ActualizarTitulo();
}

// Two separate try blocks: a failure while saving the settings must not keep the sessions from
// being closed, and no exception may leave a destructor, as that would end the program.
TFormPrincipalAdmin::~TFormPrincipalAdmin() {
  try {
    // The window's place and the connection's settings for the next run.
    platform::TIniFile ini(RutaIni(), platform::TIniFile::WriteMode::Deferred);
    ini.WriteInteger("Main Window", "Top", y());
    ini.WriteInteger("Main Window", "Left", x());
    ini.WriteInteger("Main Window", "Height", height());
    ini.WriteInteger("Main Window", "Width", width());
    // Done before GuardarAdminInfo, which writes to the same path, so that the window's four
    // values are finished first.
    ini.UpdateFile();
    adminInfo_.RemoteHost = Conexion.Servidor;
    adminInfo_.RemoteType = static_cast<std::uint8_t>(Conexion.TipoConexion);
    GuardarAdminInfo(RutaIni(), adminInfo_);
  } catch (...) {
  }
  try {
    // The remote database goes before the session it was opened on, the same order as in
    // CerrarPaginaUsuarios.
    baseRemota_.reset();
    SesionBd.Close();
    SesionAdmin.Close();
  } catch (...) {
  }
}

// Registers the actions under the names that Find and SetEnabled use elsewhere; a renamed action
// must be renamed there as well. Those that need a connection start disabled and wait for
// ActualizarEstadoPantalla. Handlers that may raise run inside Protegido, because an exception
// must not travel out through Qt's signal dispatch.
void TFormPrincipalAdmin::CrearAcciones() {
  auto agregar = [this](const char* nombre, const char* titulo, const char* pista, auto accion, bool activa = true) {
    QAction* a = Acciones().Add({.name = nombre, .caption = QString::fromUtf8(titulo), .hint = QString::fromUtf8(pista),
                                 .enabled = activa});
    // The member pointer is captured by copy, since agregar has returned long before the action
    // fires. The inner lambda can use references because Protegido runs it at once.
    connect(a, &QAction::triggered, this, [this, accion] {
      Protegido([&] { (this->*accion)(); });
    });
  };
  using F = TFormPrincipalAdmin;
  agregar("AccConectar", "&Conectar", "Conectar con el servidor", &F::Conectar);
  connect(Acciones().Add({.name = "AccDesconectar", .caption = "&Desconectar", .hint = "Desconectar del servidor",
                          .enabled = false}),
          &QAction::triggered, this, [this] {
            Protegido([&] {
              // Leaving the server stopped asks first.
              if (Conectado() && !estado_->Sirviendo() &&
                  !common::MostrarPregunta("Atención", PreguntaDesconectarDesactivado(), true,
                                           common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
                // The question is the last part of the condition, so it appears only while
                // connected to a server that isn't serving. Answering No ends here with the
                // connection still open.
                return;
              }
              Desconectar();
            });
          });
  connect(Acciones().Add({.name = "AccConfigServidor", .caption = "&Servidor",
                          .hint = "Configurar los parámetros del servidor de datos", .enabled = false}),
          &QAction::triggered, this, [this] {
            Protegido([&] {
              // When the dialog isn't accepted, neither the file nor Conexion changes. Otherwise
              // the new address and port are saved and also copied to Conexion, so the next
              // Conectar uses them without a restart.
              if (!ConfigurarServidor(ConfigEngineSrv, this)) return;
              GuardarConfigEngineSrv(RutaConfigEngineSrv(carpeta_), ConfigEngineSrv);
              Conexion.DirIp = ConfigEngineSrv.AdminAddress.left(15);
              Conexion.Puerto = ConfigEngineSrv.AdminPort;
            });
          });
  connect(Acciones().Add({.name = "AccOpciones", .caption = "&Opciones", .hint = "Configurar las opciones del programa",
                          .enabled = false}),
          &QAction::triggered, this, [this] { Protegido([&] { ConfigurarOpciones(Opciones, this); }); });
  connect(Acciones().Add({.name = "AccCerrar", .caption = "&Salir", .hint = "Cerrar el programa"}), &QAction::triggered,
          this, &QDialog::reject);
  connect(Acciones().Add({.name = "AccBackup", .caption = "Hacer copia de seguridad", .enabled = false}),
          &QAction::triggered, this, [this] { Protegido([&] { HacerCopia(); }); });
  connect(Acciones().Add({.name = "AccRestore", .caption = "Restaurar copia de seguridad", .enabled = false}),
          &QAction::triggered, this, [this] { Protegido([&] { RestaurarCopia(); }); });
  // The maintenance of the server's tables, while connected.
  for (const auto& [operacion, titulo] : std::initializer_list<std::pair<TOperacionDatos, const char*>>{
           {TOperacionDatos::Reparar, "Reparar Bases de Datos"},
           {TOperacionDatos::Optimizar, "Optimizar Bases de Datos"},
           {TOperacionDatos::Reindexar, "Reindexar Bases de Datos"},
           {TOperacionDatos::ValidarPrueba, "Validar Datos de Prueba"},
           {TOperacionDatos::BorrarPrueba, "Borrar datos de prueba"}}) {
    // A copy of its own for the lambda, which runs long after this list and its loop variable are
    // gone.
    const TOperacionDatos op = operacion;
    // The action's name comes from TextosOperacion, so it has to match the names the Herramientas
    // menu and ActualizarEstadoPantalla spell out, such as AccRepararBd.
    connect(Acciones().Add({.name = TextosOperacion(op).accion, .caption = QString::fromUtf8(titulo), .enabled = false}),
            &QAction::triggered, this, [this, op] { Protegido([&] { OperacionDatos(op); }); });
  }
  connect(Acciones().Add({.name = "AccAcercaDe", .caption = "Acerca de"}), &QAction::triggered, this, [this] {
    common::MostrarMensaje("Acerca de", TituloVersionAdmin() + "\n" + FechaVersionAdmin(),
                           common::TipoMensaje::Informacion);
  });
  agregar("AccRefrescarEstado", "&Refrescar", "Refrescar la lista de usuarios del servidor", &F::RefrescarEstado);
  connect(Acciones().Add({.name = "AccActivar", .caption = "&Activar el servidor", .hint = "Activar el servidor de datos",
                          .enabled = false}),
          &QAction::triggered, this, [this] {
            Protegido([&] {
              estado_->Activar();
              MostrarEstado();
              ActualizarEstadoPantalla();
            });
          });
  connect(Acciones().Add({.name = "AccDesactivar", .caption = "&Desactivar el servidor",
                          .hint = "Desactivar el servidor de datos", .enabled = false}),
          &QAction::triggered, this, [this] {
            Protegido([&] {
              // The callback lets Desactivar drop the data session and empty the users page at the
              // moment it needs to, without knowing the form.
              estado_->Desactivar([this] { CerrarPaginaUsuarios(); });
              MostrarEstado();
              ActualizarEstadoPantalla();
            });
          });
  connect(Acciones().Add({.name = "AccEliminarConexion", .caption = "&Eliminar conexión",
                          .hint = "Eliminar la conexión seleccionada", .enabled = false}),
          &QAction::triggered, this, [this] {
            Protegido([&] {
              // The row number is enough to identify the session because MostrarEstado adds the
              // rows in the order of Pagina().sesiones. With no current row it would be -1; the
              // action is enabled only while a row is selected.
              estado_->Seleccionar(SessionsListView->currentIndex().row());
              estado_->EliminarConexion();
              MostrarEstado();
              ActualizarEstadoPantalla();
            });
          });
  connect(Acciones().Add({.name = "AccEditarConfig", .caption = "Edi&tar configuración",
                          .hint = "Editar la configuración del servidor"}),
          &QAction::triggered, this, [this] {
            config_->Editar();
            MostrarConfig(true);
          });
  connect(Acciones().Add({.name = "AccSalvarConfig", .caption = "&Salvar configuración",
                          .hint = "Salvar la configuración del servidor", .enabled = false}),
          &QAction::triggered, this, [this] {
            Protegido([&] {
              // The typed texts must be in config_ before Guardar, which takes no arguments. If it
              // returns true the settings are read back and redrawn; if false nothing is redrawn,
              // so the user's texts stay in the boxes to be corrected.
              GuardarTextosConfig();
              if (config_->Guardar()) LeerConfigServidor();
            });
          });
  connect(Acciones().Add({.name = "AccCancelarConfig", .caption = "&Cancelar modificaciones",
                          .hint = "Cancelar las modificaciones al servidor", .enabled = false}),
          &QAction::triggered, this, [this] {
            Protegido([&] {
              // The edit is dropped first, so that the reading that follows replaces the typed
              // texts with the server's values and MostrarConfig draws them according to
              // Editando().
              config_->Cancelar();
              LeerConfigServidor();
            });
          });
  // The numbers given to EditarUsuario by these three actions are the values of
  // TFormEditarUsuario::TModo: 2 creates, 1 edits, 3 deletes.
  connect(Acciones().Add({.name = "AccAnadirUsr", .caption = "&Añadir usuario", .hint = "Añadir un nuevo usuario",
                          .enabled = false}),
          &QAction::triggered, this, [this] { EditarUsuario(2); });
  connect(Acciones().Add({.name = "AccEditarUsr", .caption = "&Editar usuario",
                          .hint = "Modificar los datos del usuario actual", .enabled = false}),
          &QAction::triggered, this, [this] { EditarUsuario(1); });
  connect(Acciones().Add({.name = "AccEliminarUsr", .caption = "E&liminar usuario", .hint = "Eliminar el usuario actual",
                          .enabled = false}),
          &QAction::triggered, this, [this] { EditarUsuario(3); });
  auto* limpiar = Acciones().Add(
      {.name = "AccLimpiarUsr", .caption = QString(), .hint = "Limpiar el campo de búsqueda de usuario", .enabled = false});
  limpiar->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
  limpiar->setIconText(QStringLiteral("✕"));  // the text-only toolbars show this
  connect(limpiar, &QAction::triggered, this, [this] {
    // Setting the index from code doesn't emit activated, so the search box empties and the grid
    // stays on its row.
    luUsuario->setCurrentIndex(-1);
    Acciones().SetEnabled("AccLimpiarUsr", false);
  });
}

// Lays out the status page with empty, read-only boxes. MostrarEstado fills them, and this method
// keeps the pointers it needs for that in the form's fields.
QWidget* TFormPrincipalAdmin::CrearPaginaEstado() {
  auto* pagina = new QWidget;
  auto* raiz = new QVBoxLayout(pagina);
  auto* barra = new QToolBar;
  barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const char* nombre : {"AccRefrescarEstado", "AccActivar", "AccDesactivar", "AccEliminarConexion"}) {
    barra->addAction(Acciones().Find(nombre));
  }
  PanelNumConexiones = new QLabel("0 / 0");
  PanelNumConexiones->setToolTip("Número de conexiones / Conexiones activas");
  PanelNumConexiones->setStyleSheet("font-weight: bold; color: #000080");
  barra->addWidget(PanelNumConexiones);
  raiz->addWidget(barra);
  auto* cuerpo = new QHBoxLayout;
  SessionsListView = new QTreeWidget;
  SessionsListView->setRootIsDecorated(false);
  SessionsListView->setHeaderLabels({"Usuario", "Dirección", "Conexión actual", "Ultima conexión"});
  SessionsListView->setColumnWidth(0, 150);
  SessionsListView->setColumnWidth(1, 121);
  SessionsListView->setColumnWidth(2, 150);
  // A connection can be removed only while one is selected. MostrarEstado switches the action off
  // again each time it rebuilds the list.
  connect(SessionsListView, &QTreeWidget::itemSelectionChanged, this, [this] {
    Acciones().SetEnabled("AccEliminarConexion", !SessionsListView->selectedItems().isEmpty());
  });
  cuerpo->addWidget(SessionsListView, 1);
  auto* info = new QFormLayout;
  EngineVersionEdit = EditSoloLectura();
  ServerMemoryEdit = EditSoloLectura();
  MainAddressEdit = EditSoloLectura();
  MainPortEdit = EditSoloLectura();
  AdminAddressEdit = EditSoloLectura();
  AdminPortEdit = EditSoloLectura();
  UpTimeEdit = EditSoloLectura();
  info->addRow("Versión servidor", EngineVersionEdit);
  info->addRow("Memoria usada", ServerMemoryEdit);
  info->addRow("Dirección normal", MainAddressEdit);
  info->addRow("Puerto normal", MainPortEdit);
  info->addRow("Dirección Admin.", AdminAddressEdit);
  info->addRow("Puerto Admin.", AdminPortEdit);
  info->addRow("Tiempo activo", UpTimeEdit);
  auto* panel = new QWidget;
  panel->setLayout(info);
  panel->setFixedWidth(330);
  cuerpo->addWidget(panel);
  raiz->addLayout(cuerpo, 1);
  return pagina;
}

// Lays out the settings page. The boxes get their texts and their read-only state from
// MostrarConfig, and GuardarTextosConfig reads them back, so a new setting needs a line in both.
QWidget* TFormPrincipalAdmin::CrearPaginaServidor() {
  auto* pagina = new QWidget;
  auto* raiz = new QVBoxLayout(pagina);
  auto* barra = new QToolBar;
  barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const char* nombre : {"AccEditarConfig", "AccSalvarConfig", "AccCancelarConfig"}) {
    barra->addAction(Acciones().Find(nombre));
  }
  raiz->addWidget(barra);
  auto* rejilla = new QGridLayout;
  TimeoutEdit = EditNumero();
  DeadSessionIntervalEdit = EditNumero();
  DeadSessionExpiresEdit = EditNumero();
  MaxDeadSessionsEdit = EditNumero();
  // Replaces the five characters of EditNumero by two, so the highest number that fits is 99.
  MaxDeadSessionsEdit->setMaxLength(2);
  TempDirectoryEdit = new QLineEdit;
  TempDirectoryEdit->setMaxLength(255);
  int fila = 0;
  // One entry per row: label, box and unit. The buddy gives the box the focus when the label's &
  // letter is pressed, and an empty unit leaves an empty label in the third column.
  for (const auto& [texto, edit, unidad] : std::initializer_list<std::tuple<const char*, QLineEdit*, const char*>>{
           {"&Límite de inactividad de una sesión", TimeoutEdit, "segundos"},
           {"&Intervalo de limpieza de sesiones inactivas", DeadSessionIntervalEdit, "segundos"},
           {"Tie&mpo de permanencia de sesiones inactivas", DeadSessionExpiresEdit, "segundos"},
           {"&Número máximo de sesiones inactivas", MaxDeadSessionsEdit, ""},
           {"Direc&torio temporal", TempDirectoryEdit, ""}}) {
    auto* etiqueta = new QLabel(QString::fromUtf8(texto));
    etiqueta->setBuddy(edit);
    rejilla->addWidget(etiqueta, fila, 0);
    rejilla->addWidget(edit, fila, 1);
    rejilla->addWidget(new QLabel(unidad), fila, 2);
    ++fila;
  }
  raiz->addLayout(rejilla);
  auto* memos = new QHBoxLayout;
  AuthorizedAddressesMemo = new QPlainTextEdit;
  AuthorizedAddressesMemo->setToolTip(
      "Introduzca un asterisco para seleccionar todas las direcciones IP como autorizadas");
  BlockedAddressesMemo = new QPlainTextEdit;
  for (const auto& [texto, memo] : std::initializer_list<std::pair<const char*, QPlainTextEdit*>>{
           {"Di&recciones IP autorizadas", AuthorizedAddressesMemo},
           {"Direcciones I&P no autorizadas", BlockedAddressesMemo}}) {
    auto* columna = new QVBoxLayout;
    auto* etiqueta = new QLabel(QString::fromUtf8(texto));
    etiqueta->setBuddy(memo);
    columna->addWidget(etiqueta);
    columna->addWidget(memo);
    memos->addLayout(columna);
  }
  raiz->addLayout(memos, 1);
  return pagina;
}

// Lays out the users page with an empty grid. LeerUsuarios fills the grid and the search box when
// the page opens, and CerrarPaginaUsuarios empties them.
QWidget* TFormPrincipalAdmin::CrearPaginaUsuarios() {
  auto* pagina = new QWidget;
  auto* raiz = new QVBoxLayout(pagina);
  auto* barra = new QToolBar;
  barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
  PanelNumUsuarios = new QLabel("0");
  PanelNumUsuarios->setToolTip("Número de usuarios");
  PanelNumUsuarios->setStyleSheet("font-weight: bold; color: #000080");
  barra->addWidget(PanelNumUsuarios);
  // The record navigator: first, prior, next, last; the grid takes the focus.
  const std::pair<const char*, int> pasos[] = {{"|<", 0}, {"<", 1}, {">", 2}, {">|", 3}};
  for (const auto& [texto, paso] : pasos) {
    barra->addAction(texto, this, [this, paso = paso] {
      DBGrid->setFocus();
      const int filas = DBGrid->rowCount();
      if (filas == 0) return;
      // With no current row currentRow gives -1, which counts here as the first row.
      const int actual = std::max(DBGrid->currentRow(), 0);
      // The steps stop at the ends. With 5 rows, ">" on row 4 gives min(5, 4) = 4 and "<" on row 0
      // gives max(-1, 0) = 0; "|<" goes to 0 and ">|" to 4.
      const int destino = paso == 0 ? 0 : paso == 1 ? std::max(actual - 1, 0) : paso == 2 ? std::min(actual + 1, filas - 1) : filas - 1;
      DBGrid->selectRow(destino);
    });
  }
  for (const char* nombre : {"AccEditarUsr", "AccAnadirUsr", "AccEliminarUsr"}) barra->addAction(Acciones().Find(nombre));
  // The search box: choosing a user moves the grid to him.
  auto* buscar = new QLabel(" &Buscar ");
  luUsuario = new QComboBox;
  luUsuario->setObjectName("luUsuario");
  luUsuario->setMaxVisibleItems(15);
  luUsuario->setMinimumContentsLength(15);
  buscar->setBuddy(luUsuario);
  barra->addWidget(buscar);
  barra->addWidget(luUsuario);
  barra->addAction(Acciones().Find("AccLimpiarUsr"));
  connect(luUsuario, &QComboBox::activated, this, [this](int indice) {
    Acciones().SetEnabled("AccLimpiarUsr", indice >= 0);
    // While the flag is set, the grid's currentCellChanged handler knows that the search itself
    // moved the row and doesn't clear the search box. The earlier value is put back rather than a
    // plain false, so nested use keeps the outer state.
    const bool antes = buscandoUsuario_;
    buscandoUsuario_ = true;
    // The user is found by comparing texts with the first column. The loop runs to the end, so
    // with equal texts the last matching row would stay selected.
    for (int fila = 0; fila < DBGrid->rowCount(); ++fila) {
      if (DBGrid->item(fila, 0) && DBGrid->item(fila, 0)->text() == luUsuario->itemText(indice)) DBGrid->selectRow(fila);
    }
    buscandoUsuario_ = antes;
  });
  raiz->addWidget(barra);
  DBGrid = new QTableWidget(0, 4);
  DBGrid->setHorizontalHeaderLabels({"Usuario", "Nombre completo", "Perfil", "Derechos"});
  DBGrid->setColumnWidth(0, 122);
  DBGrid->setColumnWidth(1, 207);
  DBGrid->setColumnWidth(2, 169);
  DBGrid->horizontalHeader()->setStretchLastSection(true);
  DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // EditarUsuario checks the session and the current row itself, so a double click needs no test
  // here.
  connect(DBGrid, &QTableWidget::cellDoubleClicked, this, [this] { EditarUsuario(1); });
  // Moving in the grid clears the search, unless the search box moved it.
  // Below the grid, the current user's notes, behind a splitter.
  mNotas = new QPlainTextEdit;
  mNotas->setObjectName("mNotas");
  mNotas->setReadOnly(true);
  // Runs when the current row changes and also when the grid is emptied, in which case the row is
  // -1 and the notes go blank. The notes come from the first cell's UserRole + 1 data, where
  // LeerUsuarios leaves them.
  connect(DBGrid, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const QTableWidgetItem* usuario = fila >= 0 ? DBGrid->item(fila, 0) : nullptr;
    mNotas->setPlainText(usuario ? usuario->data(Qt::UserRole + 1).toString() : QString());
    // The search is cleared only when the user moved in the grid himself: not while the search is
    // moving it, not while the search box has the focus, and not if nothing is chosen there.
    if (!buscandoUsuario_ && !luUsuario->hasFocus() && luUsuario->currentIndex() >= 0) {
      Acciones().Find("AccLimpiarUsr")->trigger();
    }
  });
  auto* divisor = new QSplitter(Qt::Vertical);
  divisor->setObjectName("SplitterNotas");
  divisor->addWidget(DBGrid);
  divisor->addWidget(mNotas);
  divisor->setChildrenCollapsible(false);
  DBGrid->setMinimumHeight(50);
  mNotas->setMinimumHeight(50);
  divisor->setStretchFactor(0, 1);
  divisor->setSizes({300, 80});
  raiz->addWidget(divisor, 1);
  return pagina;
}

// The server is shown by its host name, or by its address when the session has no name.
void TFormPrincipalAdmin::ActualizarTitulo() {
  setWindowTitle(TituloVentana(Conectado(), Conexion.Usuario,
                               Texto(SesionAdmin.RemoteHost().empty() ? SesionAdmin.RemoteAddress() : SesionAdmin.RemoteHost()),
                               SesionAdmin.RemotePort(), Texto(SesionAdmin.RemoteService())));
}

// Derives the enabled actions, the visible pages, the status text and the two lights from three
// facts: connected, serving, and data session open. It has to be called after anything that
// changes one of them. Sirviendo is asked only while connected, so an old status from a closed
// connection doesn't count.
void TFormPrincipalAdmin::ActualizarEstadoPantalla() {
  const bool sirviendo = Conectado() && estado_->Sirviendo();
  const TEstadoAcciones e = EstadoAcciones(Conectado(), sirviendo, SesionBd.Active());
  Acciones().SetEnabled("AccConectar", e.conectar);
  Acciones().SetEnabled("AccConfigServidor", e.configServidor);
  Acciones().SetEnabled("AccDesconectar", e.desconectar);
  Acciones().SetEnabled("AccOpciones", e.opciones);
  Acciones().SetEnabled(QStringList{"AccAnadirUsr", "AccEditarUsr", "AccEliminarUsr"}, e.usuarios);
  Acciones().SetEnabled("AccRefrescarEstado", Conectado());
  Acciones().SetEnabled("AccActivar", e.activar);
  Acciones().SetEnabled("AccDesactivar", e.desactivar);
  Acciones().SetEnabled(QStringList{"AccBackup", "AccRestore", "AccRepararBd", "AccOptimizarBd", "AccReindexarBd", "AccValidarDatosPrueba",
                                    "AccBorrarDatosPrueba"},
                        Conectado());
  // The same rule as at the end of MostrarConfig, so that both agree whichever runs last: editing
  // can start only while connected and with no edit under way.
  Acciones().SetEnabled("AccEditarConfig", Conectado() && !config_->Editando());
  // If the page being hidden is the current one, Qt selects another, which runs the currentChanged
  // handler and through it CerrarPaginaUsuarios.
  MainPageControl->setTabVisible(paginaUsuarios_, e.paginaUsuarios);
  MainPageControl->setTabEnabled(kPaginaServidor, Conectado());
  StatusPanel->setText(" " + e.pistaConexion + ". " + e.pistaServidor + ".");
  ImgLedConexion->setPixmap(Led(e.ledConexion));
  ImgLedConexion->setToolTip(e.pistaConexion);
  ImgLedEstadoServidor->setPixmap(Led(e.ledServidor));
  ImgLedEstadoServidor->setToolTip(e.pistaServidor);
}

// Closes the present connection, asks for a new one and, if it is accepted, reads the status and
// goes through the steps that follow a connection. Any other outcome passes through Desconectar.
// Both paths end in the same redraw.
void TFormPrincipalAdmin::Conectar() {
  MostrarPagina(kPaginaEstado);
  SesionAdmin.Close();
  Conexion.Usuario = Opciones.Opciones().UsuarioDefecto.left(15);
  // The password is asked for again at each connection. The accepted one has to stay in Conexion
  // afterwards, because AbrirSesionBd needs it for the data session.
  Conexion.Password.clear();
  // The callback tries the dialog's values on SesionAdmin and gets Conexion to work with; its
  // answer tells ConectarServidor whether they were accepted.
  const bool aceptado = shell::forms::ConectarServidor(Conexion, false, [this](const shell::TValoresDialogoConexion& v) {
    return AceptarConexionAdmin(SesionAdmin, v, Conexion);
  });
  // The port is checked only after an accepted connection. If that check fails, the session may
  // already be open, which is why the other branch disconnects.
  if (aceptado && ComprobarPuertoAdministracion(SesionAdmin, Conexion, ConfigEngineSrv)) {
    config_->Cancelar();
    MostrarConfig(false);
    // The status must be read before TrasConectar, which does nothing unless estado_ says that the
    // server is serving.
    RefrescarEstado();
    TrasConectar();
    ComprobarVersionServidor();
    // Started last, because ComprobarVersionServidor stops the timer and leaves it stopped.
    TimerEstado->start(10000);
  } else {
    Desconectar();
  }
  ActualizarEstadoPantalla();
  ActualizarTitulo();
}

QString TFormPrincipalAdmin::PreguntaDesconectarDesactivado() {
  return QStringLiteral(
      "El servidor está desactivado, por lo que los usuarios no podrán acceder a los datos hasta que vuelva a ser "
      "activado.\n\n¿Aún así, desea desconectar con el servidor desactivado?");
}

// Returns true at once when no edit is pending. Otherwise it brings the settings page to the
// front, so the user sees what would be lost, and asks. Yes discards the edit and locks the boxes;
// No returns false and the caller must give up its change.
bool TFormPrincipalAdmin::PuedeCambiarPagina() {
  if (!config_->Editando()) return true;
  MainPageControl->setCurrentIndex(kPaginaServidor);
  if (!common::MostrarPregunta(QString(),
                               "No ha terminado de editar la configuración del servidor.\n\n¿Desea cancelar los "
                               "cambios realizados en el servidor?",
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  config_->Cancelar();
  MostrarConfig(false);
  return true;
}

// A pending edit that the user wants to keep stops the whole disconnection, with nothing closed
// yet. After that the timer stops first, so no refresh falls in between, and the data session
// closes before the administration session it was derived from.
void TFormPrincipalAdmin::Desconectar() {
  if (!PuedeCambiarPagina()) return;
  TimerEstado->stop();
  CerrarPaginaUsuarios();
  SesionAdmin.Close();
  SessionsListView->clear();
  ActualizarEstadoPantalla();
  ActualizarTitulo();
}

void TFormPrincipalAdmin::RefrescarEstado() {
  if (!Conectado()) return;
  estado_->Refrescar();
  MostrarEstado();
}

// Draws the status estado_ already holds, without asking the server. Handlers that have just
// changed that status call this directly, and RefrescarEstado reads a new one first.
void TFormPrincipalAdmin::MostrarEstado() {
  const TPaginaEstado& p = estado_->Pagina();
  EngineVersionEdit->setText(p.version);
  ServerMemoryEdit->setText(p.memoria);
  MainAddressEdit->setText(p.direccionNormal);
  MainPortEdit->setText(p.puertoNormal);
  AdminAddressEdit->setText(p.direccionAdmin);
  AdminPortEdit->setText(p.puertoAdmin);
  UpTimeEdit->setText(p.tiempoActivo);
  PanelNumConexiones->setText(p.numConexiones);
  SessionsListView->clear();
  for (const TElementoSesion& sesion : p.sesiones) {
    // The user's name takes the first column and subelementos the following ones, so their order
    // must match the header labels of CrearPaginaEstado.
    auto* item = new QTreeWidgetItem(QStringList{sesion.usuario} + sesion.subelementos);
    item->setData(0, Qt::UserRole, sesion.id);
    item->setData(0, Qt::UserRole + 1, sesion.imagen);
    item->setIcon(0, IconoSesion(sesion.imagen));
    SessionsListView->addTopLevelItem(item);
  }
  Acciones().SetEnabled("AccActivar", p.activar);
  Acciones().SetEnabled("AccDesactivar", p.desactivar);
  // The rebuilt list has no selection, so there is nothing to remove. ActualizarEstadoPantalla
  // doesn't touch this action, but it does set AccActivar and AccDesactivar again and has the last
  // word on them.
  Acciones().SetEnabled("AccEliminarConexion", false);
  ActualizarEstadoPantalla();
}

void TFormPrincipalAdmin::LeerConfigServidor() {
  if (!Conectado()) return;
  config_->Leer();
  MostrarConfig(config_->Editando());
}

// Copies the texts of config_ into the boxes and locks or unlocks them. It overwrites what was
// typed, so texts worth keeping must go through GuardarTextosConfig first.
void TFormPrincipalAdmin::MostrarConfig(bool editable) {
  const TTextosConfigServidor& t = config_->Textos();
  TimeoutEdit->setText(t.limiteInactividad);
  DeadSessionIntervalEdit->setText(t.intervaloLimpieza);
  DeadSessionExpiresEdit->setText(t.permanencia);
  MaxDeadSessionsEdit->setText(t.maxSesiones);
  TempDirectoryEdit->setText(t.directorioTemporal);
  AuthorizedAddressesMemo->setPlainText(t.autorizadas);
  BlockedAddressesMemo->setPlainText(t.bloqueadas);
  for (QLineEdit* edit : {TimeoutEdit, DeadSessionIntervalEdit, DeadSessionExpiresEdit, MaxDeadSessionsEdit,
                          TempDirectoryEdit}) {
    edit->setReadOnly(!editable);
  }
  AuthorizedAddressesMemo->setReadOnly(!editable);
  BlockedAddressesMemo->setReadOnly(!editable);
  Acciones().SetEnabled("AccSalvarConfig", editable);
  Acciones().SetEnabled("AccCancelarConfig", editable);
  Acciones().SetEnabled("AccEditarConfig", Conectado() && !editable);
}

// The reverse of MostrarConfig, over the same seven texts. Textos() gives a reference, so the
// assignments change config_ itself.
void TFormPrincipalAdmin::GuardarTextosConfig() {
  TTextosConfigServidor& t = config_->Textos();
  t.limiteInactividad = TimeoutEdit->text();
  t.intervaloLimpieza = DeadSessionIntervalEdit->text();
  t.permanencia = DeadSessionExpiresEdit->text();
  t.maxSesiones = MaxDeadSessionsEdit->text();
  t.directorioTemporal = TempDirectoryEdit->text();
  t.autorizadas = AuthorizedAddressesMemo->toPlainText();
  t.bloqueadas = BlockedAddressesMemo->toPlainText();
}

// Opens the data session and its database, or returns at once if both are there, so callers
// needn't check first. It relies on an open SesionAdmin, from which it takes host, address and
// user.
void TFormPrincipalAdmin::AbrirSesionBd() {
  if (SesionBd.Active() && baseRemota_) return;
  // Drops whatever is left of an earlier session, since the properties below must be set before
  // Open. This also empties the users grid.
  CerrarPaginaUsuarios();
  SesionBd.SetSessionType(engine::TEngineSessionType::stRemote);
  SesionBd.SetRemoteHost(SesionAdmin.RemoteHost());
  SesionBd.SetRemoteAddress(SesionAdmin.RemoteAddress());
  SesionBd.SetRemoteUser(SesionAdmin.RemoteUser());
  SesionBd.SetRemotePassword(TextoMotor(Conexion.Password));
  // The data session goes to the server's normal port, not to the administration port that
  // SesionAdmin uses.
  SesionBd.SetRemotePort(ConfigEngineSrv.ServerPort);
  // The tables' key has to be known to the session before any protected table is opened on it.
  SesionBd.AddPassword(shell::LeerClaveTablas(common::UnirRuta(carpeta_, shell::kFicheroClaveTablas)));
  SesionBd.Open();
  baseRemota_ = std::make_unique<engine::TEngineDatabase>();
  baseRemota_->SetSessionName("SesionBd");
  // LeerUsuarios opens its tables under this database name together with the session's name, so
  // the two texts must stay equal there.
  baseRemota_->SetDatabaseName("DBaseRemota");
  baseRemota_->SetRemoteDatabase(kBaseDatosServidor);
  baseRemota_->Open();
}

// Renames the Equipos files on a server that is serving. An error is written to the log and goes
// no further, so Conectar still continues with the version check.
void TFormPrincipalAdmin::TrasConectar() {
  if (!Conectado() || !estado_->Sirviendo()) return;
  try {
    AbrirSesionBd();
    QStringList registro;
    RenombrarEquiposVehi(*baseRemota_, DatosDbServer(carpeta_), &registro);
    for (const QString& linea : registro) shell::AnotarAviso(linea);
  } catch (...) {
    shell::AnotarError(std::current_exception(), QStringLiteral("Error al renombrar los ficheros de Equipos"));
  }
  // The users page keeps its session; otherwise it goes.
  if (MainPageControl->currentIndex() != paginaUsuarios_) CerrarPaginaUsuarios();
}

// The callbacks and pointers refer to this form and its sessions, so the context must not outlive
// the form. It lets the operations close the data session and have the status redrawn without
// knowing the window.
TSinServicio TFormPrincipalAdmin::ContextoSinServicio() {
  TSinServicio contexto;
  contexto.sesionAdmin = &SesionAdmin;
  contexto.estado = estado_.get();
  contexto.cerrarSesionDatos = [this] { CerrarPaginaUsuarios(); };
  contexto.alCambiarEstado = [this] { MostrarEstado(); };
  return contexto;
}

void TFormPrincipalAdmin::OperacionDatos(TOperacionDatos operacion) {
  // The status isn't refreshed in the middle of the operation. Afterwards the timer starts again
  // only if still connected and on the status page, the same condition as in the currentChanged
  // handler.
  TimerEstado->stop();
  // The progress bar is passed as a function, so it is created when the operation asks for it and
  // lasts until the last copy of the pointer is released.
  EjecutarOperacionDatos(operacion, ContextoSinServicio(), DatosDbServer(carpeta_),
                         shell::LeerClaveTablas(common::UnirRuta(carpeta_, shell::kFicheroClaveTablas)),
                         [] { return std::make_shared<common::TBarraProgresoAbierta>(); });
  if (Conectado() && MainPageControl->currentIndex() == kPaginaEstado) TimerEstado->start(10000);
  // The operation may have closed the data session through its context. The call opens it and
  // reads the users again, or returns at once if it is still active.
  if (MainPageControl->currentIndex() == paginaUsuarios_) AbrirPaginaUsuarios();
  ActualizarEstadoPantalla();
}

// Gathers what a backup or a restore needs from the form: folder, key, options, clock, the two
// windows and the opening and closing of the database. It is built anew for each use, so the
// folder and key are the current ones. Its callbacks capture the form.
TContextoCopia TFormPrincipalAdmin::ContextoCopia() {
  TContextoCopia contexto;
  contexto.servicio = ContextoSinServicio();
  contexto.carpetaDatos = DatosDbServer(carpeta_);
  contexto.clave = shell::LeerClaveTablas(common::UnirRuta(carpeta_, shell::kFicheroClaveTablas));
  contexto.opciones = &Opciones;
  contexto.ahora = Reloj;
  // Common to both windows. The two callbacks below keep a copy of this lambda, because the local
  // variable is gone by the time they run.
  auto ventana = [this](const TDatosCopia& datos, schema::forms::TEstadoCopias& estado, bool restaurar,
                        const std::function<std::shared_ptr<void>()>& retener = {}) {
    // No backup recorded yet: the restore proposes the archive of that name
    // in the program folder.
    estado.CarpetaUltimaCopia = restaurar && datos.ruta.isEmpty() ? carpeta_ : datos.ruta;
    estado.NombreUltimaCopia = datos.nombre;
    auto form = common::CrearFormulario<schema::forms::TFormCopiaSegMotor>(estado, DatosDbServer(carpeta_));
    // The date is taken once, before the window opens, so a window left open past midnight keeps
    // the same day.
    const QDate hoy = Reloj().date();
    form->Hoy = [hoy] { return hoy; };
    form->PonerAdministracion(true);
    form->PonerPagina(restaurar ? schema::forms::TFormCopiaSegMotor::TPagina::Restaurar
                                : schema::forms::TFormCopiaSegMotor::TPagina::Salvar);
    form->CarpetaRestaurar = DatosDbServer(carpeta_);
    // Only the backup passes a function here; for a restore the default leaves it empty.
    form->RetenerEscrituras = retener;
    // The boxes grow with the folder and archive names they propose, so the
    // whole name reads (up to a window that fits the screen).
    for (QLineEdit* caja : {form->EditCarpetaDestino(), form->EditNomFichero(), form->EditFicheroOrigen()}) {
      connect(caja, &QLineEdit::textChanged, caja, [caja](const QString& texto) {
        const QFontMetrics medidas = caja->fontMetrics();
        // Room for the text, three average characters and 8 pixels more, up to 1100. A text 400
        // pixels wide with characters of 8 gives 400 + 24 + 8 = 432. The minimum shrinks again
        // with a shorter text.
        caja->setMinimumWidth(std::min(medidas.horizontalAdvance(texto) + 3 * medidas.averageCharWidth() + 8, 1100));
      });
    }
    form->ShowModal();
    // The answer is whether the work was done, not how the window was closed.
    return estado.CopiaRealizada;
  };
  // The pointer stays owned by baseRemota_ and is valid only until CerrarPaginaUsuarios, so the
  // receiver must neither delete it nor keep it.
  contexto.abrirBase = [this] {
    AbrirSesionBd();
    return baseRemota_.get();
  };
  // With the users page showing, the session stays open, since the grid depends on it; otherwise
  // it was opened just for this work and goes.
  contexto.cerrarBase = [this] {
    if (MainPageControl->currentIndex() != paginaUsuarios_) CerrarPaginaUsuarios();
  };
  contexto.ventanaCopia = [ventana](TDatosCopia& datos, const std::function<std::shared_ptr<void>()>& retener) {
    schema::forms::TEstadoCopias estado;
    if (!ventana(datos, estado, false, retener)) return false;
    // The folder and name actually used go back to the caller only after a finished backup; a
    // cancelled one leaves its data as they were.
    datos.ruta = estado.CarpetaUltimaCopia;
    datos.nombre = estado.NombreUltimaCopia;
    return true;
  };
  contexto.ventanaRestaurar = [ventana](const TDatosCopia& datos) {
    schema::forms::TEstadoCopias estado;
    return ventana(datos, estado, true);
  };
  // The key is copied into the lambda because contexto is a local that moves out to the caller.
  // The true asks for errors to be shown; the version check passes false for the same step.
  contexto.actualizarEstructura = [clave = contexto.clave](const QString& carpetaDatos) {
    return ActualizarEstructuraServidor(carpetaDatos, clave, true);
  };
  // Restored tables may be older than the program, so they go through the same two steps as after
  // connecting: first the renames, then the version check.
  contexto.trasRestaurar = [this] {
    TrasConectar();
    ComprobarVersionServidor();
  };
  return contexto;
}

// Runs the update on a session that ConSesionClave prepares with the key and names for the lambda.
// A failure is written to the log and returned as false; mostrarError is only passed on.
bool TFormPrincipalAdmin::ActualizarEstructuraServidor(const QString& carpetaDatos, const std::string& clave,
                                                       bool mostrarError) {
  return ConSesionClave(clave, [&](const std::string& sesion) {
    const schema::estructura::TResultadoEstructura resultado = schema::forms::ActualizarEstructuraBd(
        carpetaDatos, mostrarError, schema::estructura::PerfilAdministracion(), sesion, true);
    if (!resultado.Ok()) shell::AnotarAviso(QString::fromStdString(resultado.error));
    return resultado.Ok();
  });
}

void TFormPrincipalAdmin::ComprobarVersionServidor() {
  if (!Conectado()) return;
  // Not started again here: Conectar and RestaurarCopia, the ways into this method, start the
  // timer themselves once they have finished.
  TimerEstado->stop();
  TComprobacionVersion contexto;
  contexto.servicio = ContextoSinServicio();
  contexto.carpetaDatos = DatosDbServer(carpeta_);
  contexto.clave = shell::LeerClaveTablas(common::UnirRuta(carpeta_, shell::kFicheroClaveTablas));
  contexto.opciones = &Opciones;
  contexto.abrirBase = [this] {
    AbrirSesionBd();
    return baseRemota_.get();
  };
  contexto.cerrarBase = [this] {
    if (MainPageControl->currentIndex() != paginaUsuarios_) CerrarPaginaUsuarios();
  };
  contexto.conectado = Conexion.Usuario;
  // Passed by address, so the check works on the form's own flag, the one PrimerPintado sets
  // around its call to Conectar.
  contexto.copiaPedida = &copiaPedida_;
  // The backup's context is built only if the check asks for a backup.
  contexto.hacerCopia = [this] { HacerCopiaServidor(ContextoCopia()); };
  contexto.actualizarEstructura = [clave = contexto.clave](const QString& carpetaDatos) {
    return ActualizarEstructuraServidor(carpetaDatos, clave, false);
  };
  contexto.registro = [](const QString& linea) { shell::AnotarAviso(linea); };
  ComprobarVersion(contexto);
  // The check gets the means to change the server's status, so the page is drawn again from
  // estado_.
  MostrarEstado();
}

void TFormPrincipalAdmin::HacerCopia() {
  TimerEstado->stop();
  HacerCopiaServidor(ContextoCopia());
  if (Conectado() && MainPageControl->currentIndex() == kPaginaEstado) TimerEstado->start(10000);
  ActualizarEstadoPantalla();
}

void TFormPrincipalAdmin::RestaurarCopia() {
  TimerEstado->stop();
  RestaurarCopiaServidor(ContextoCopia());
  // Starting the timer has to wait for the end, because the restore's last callback runs
  // ComprobarVersionServidor, which stops it.
  if (Conectado() && MainPageControl->currentIndex() == kPaginaEstado) TimerEstado->start(10000);
  ActualizarEstadoPantalla();
}

// Does nothing when disconnected or when the session is already open, so the grid isn't read again
// on each call. An error while opening is shown by Protegido, and the redraw still follows.
void TFormPrincipalAdmin::AbrirPaginaUsuarios() {
  if (!Conectado() || SesionBd.Active()) return;
  Protegido([&] {
    AbrirSesionBd();
    LeerUsuarios();
  });
  ActualizarEstadoPantalla();
}

// Closes the database, then its session, and empties everything that showed their data. It can be
// called with nothing open, as many callers do before opening or after finishing their work.
void TFormPrincipalAdmin::CerrarPaginaUsuarios() {
  baseRemota_.reset();
  if (SesionBd.Active()) SesionBd.Close();
  DBGrid->setRowCount(0);
  mNotas->clear();
  PanelNumUsuarios->setText("0");
  luUsuario->clear();
  Acciones().SetEnabled("AccLimpiarUsr", false);
}

// Reads the profiles first, because each user's row shows its profile by name, then the users. It
// needs the session and database of AbrirSesionBd open, and fills the grid, the search box and
// perfiles_, which the editing dialog offers.
void TFormPrincipalAdmin::LeerUsuarios() {
  // The profiles' names by their key (the grid's "Perfil").
  std::map<std::int64_t, QString> perfiles;
  perfiles_.clear();
  {
    // The inner block ends the profiles' table before the users' table is opened.
    engine::TEngineTable privilegios;
    privilegios.SetSessionName("SesionBd");
    privilegios.SetDatabaseName("DBaseRemota");
    privilegios.SetTableName("BdRedPrivilegios");
    privilegios.Open();
    for (privilegios.First(); !privilegios.Eof(); privilegios.Next()) {
      TPerfilUsuario perfil;
      perfil.id = privilegios.FieldByName("IdRegistro").AsInteger();
      perfil.nombre = Texto(privilegios.FieldByName("sPerfil").AsString());
      perfil.derechos = {privilegios.FieldByName("fAdmin").AsBoolean(), privilegios.FieldByName("fCrear").AsBoolean(),
                         privilegios.FieldByName("fModificar").AsBoolean(),
                         privilegios.FieldByName("fEliminar").AsBoolean()};
      perfiles[perfil.id] = perfil.nombre;
      perfiles_.push_back(perfil);
    }
  }
  engine::TEngineTable tabla;
  tabla.SetSessionName("SesionBd");
  tabla.SetDatabaseName("DBaseRemota");
  tabla.SetTableName("BdRedUsuarios");
  tabla.Open();
  DBGrid->setRowCount(0);
  for (tabla.First(); !tabla.Eof(); tabla.Next()) {
    const int fila = DBGrid->rowCount();
    DBGrid->insertRow(fila);
    const schema::TDerechosUsuario d{tabla.FieldByName("fAdmin").AsBoolean(), tabla.FieldByName("fCrear").AsBoolean(),
                                     tabla.FieldByName("fModificar").AsBoolean(),
                                     tabla.FieldByName("fEliminar").AsBoolean()};
    // The order matches the grid's headers. A user without a profile gets an empty cell, and so
    // does one whose key isn't among the profiles, since the map returns an empty text for an
    // unknown key.
    const QStringList celdas{Texto(tabla.FieldByName("sUsuario").AsString()),
                             Texto(tabla.FieldByName("sNombreCompleto").AsString()),
                             tabla.FieldByName("pPrivilegios").IsNull()
                                 ? QString()
                                 : perfiles[tabla.FieldByName("pPrivilegios").AsInteger()],
                             TextoDerechos(d)};
    for (int c = 0; c < celdas.size(); ++c) DBGrid->setItem(fila, c, new QTableWidgetItem(celdas[c]));
    // The profile's key stays with its cell, for the editor.
    if (!tabla.FieldByName("pPrivilegios").IsNull()) {
      DBGrid->item(fila, 2)->setData(Qt::UserRole, tabla.FieldByName("pPrivilegios").AsInteger());
    }
    auto* primera = DBGrid->item(fila, 0);
    // Kept in the first cell, where the currentCellChanged handler looks for the notes of the
    // current row.
    primera->setData(Qt::UserRole + 1, Texto(tabla.FieldByName("mNotas").AsString()));
    QFont letra = primera->font();
    letra.setBold(true);
    primera->setFont(letra);
    primera->setForeground(QColor(0x00, 0x00, 0x80));
  }
  PanelNumUsuarios->setText(QString::number(DBGrid->rowCount()));
  // Selecting comes after the rows are complete, because it makes the grid report the new row and
  // the notes are read from its first cell.
  if (DBGrid->rowCount() > 0) DBGrid->selectRow(0);
  luUsuario->clear();
  for (int fila = 0; fila < DBGrid->rowCount(); ++fila) luUsuario->addItem(DBGrid->item(fila, 0)->text());
  // Adding the first item to an empty QComboBox makes it the current one, so the choice has to be
  // cleared for the search to start empty.
  luUsuario->setCurrentIndex(-1);
  Acciones().SetEnabled("AccLimpiarUsr", false);
}

// Runs the dialog for one user: mode 1 edits, 2 creates, 3 deletes. Editing and deleting need a
// current row, creating starts from empty data. Without an open data session it returns silently.
void TFormPrincipalAdmin::EditarUsuario(int modo) {
  if (!SesionBd.Active() || !baseRemota_) return;
  const int fila = DBGrid->currentRow();
  const QString actual = fila >= 0 && DBGrid->item(fila, 0) ? DBGrid->item(fila, 0)->text() : QString();
  if (modo != 2) {
    if (actual.isEmpty()) return;
    // A text that isn't empty means this user can't be edited or deleted from here; it is shown
    // and the dialog doesn't open.
    const QString aviso = MensajeUsuarioAplicacion(actual, modo == 3);
    if (!aviso.isEmpty()) {
      common::MostrarMensaje("Atención", aviso, common::TipoMensaje::Atencion);
      return;
    }
  }
  TEditorUsuarios editor(SesionAdmin, *baseRemota_, Conexion.Usuario);
  TDatosUsuario datos;
  if (modo != 2) {
    // The whole row: what the editor does not show is written back as it was.
    const std::optional<TDatosUsuario> fila = editor.Leer(actual);
    // The row is read again from the table and not taken from the grid; if the user is no longer
    // found, there is nothing to edit.
    if (!fila) return;
    datos = *fila;
  }
  TFormEditarUsuario dialogo(static_cast<TFormEditarUsuario::TModo>(modo), datos, this);
  dialogo.PonerPerfiles(perfiles_);
  // Capturing by reference is enough, as the dialog is modal and ends before editor and modo do.
  // When the editor returns false the dialog stays open with what was typed.
  dialogo.AlAceptar = [&](const TDatosUsuario& d) {
    return modo == 2 ? editor.Crear(d) : modo == 1 ? editor.Modificar(d) : editor.Eliminar(d.usuario);
  };
  // Only an accepted dialog changes the tables. The whole list is read again, so the selection
  // returns to the first row.
  if (dialogo.ShowModal() == QDialog::Accepted) Protegido([&] { LeerUsuarios(); });
}

void TFormPrincipalAdmin::MostrarPagina(int indice) { MainPageControl->setCurrentIndex(indice); }

// One file in the program's folder, named after the program, holds both the window's place and the
// connection settings, so the two writers in the destructor share it.
QString TFormPrincipalAdmin::RutaIni() const {
  return common::UnirRuta(carpeta_, common::NombrePrograma(false) + QStringLiteral(".ini"));
}

// Does its work once. The flag is set before anything else because Conectar opens a dialog with
// its own event loop, and a second call arriving meanwhile must return at once.
void TFormPrincipalAdmin::PrimerPintado() {
  if (primerPintado_) return;
  primerPintado_ = true;
  if (PreguntarNuevaVersion(Opciones.Opciones())) {
    // Raised only while Conectar runs, so that the version check made inside it sees the request;
    // a later connection by the user starts without it.
    copiaPedida_ = true;
    Conectar();
    copiaPedida_ = false;
  }
}

}  // namespace app::admin::forms
