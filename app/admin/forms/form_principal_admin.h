// The administration program's main window (TFormPrincipal of
// AdminGarventoMU): menus and tool bar, the connection state, and the pages
// "Estado del servidor", "Configuración del servidor" and "Gestión de
// usuarios" bound to their controllers.
#pragma once

#include <QString>
#include <memory>

#include "app/admin/config_engine_srv.h"
#include "app/admin/config_servidor.h"
#include "app/admin/conexion_admin.h"
#include "app/admin/copia_servidor.h"
#include "app/admin/editor_usuario.h"
#include "app/admin/estado_servidor.h"
#include "app/admin/mantenimiento_servidor.h"
#include "app/admin/opciones_admin.h"
#include "app/admin/version_servidor.h"
#include "app/shell/conexion.h"
#include "common/form_base.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QTimer;
class QTreeWidget;

namespace app::admin::forms {

class TFormPrincipalAdmin : public common::tFormBase {
  Q_OBJECT
 public:
  // `carpeta`: the program folder (DbServer, the options and settings files).
  TFormPrincipalAdmin(const QString& carpeta, QWidget* owner = nullptr);
  ~TFormPrincipalAdmin() override;

  // The connection dialog's handler and the rest of Conectar (26.102).
  void Conectar();
  void Desconectar();
  void RefrescarEstado();
  void ActualizarEstadoPantalla();
  void MostrarPagina(int indice);
  // The first paint's question (once).
  void PrimerPintado();
  // False while a configuration edit is pending and the user keeps it.
  bool PuedeCambiarPagina();
  static QString PreguntaDesconectarDesactivado();
  // The structure upgrade of the server's data folder with its window
  // (the administration profile).
  static bool ActualizarEstructuraServidor(const QString& carpetaDatos, const std::string& clave, bool mostrarError);

  // The clock of the backups (a test sets it).
  std::function<QDateTime()> Reloj = [] { return QDateTime::currentDateTime(); };

  engine::TEngineSession SesionAdmin;
  engine::TEngineSession SesionBd;
  shell::TDatosConexion Conexion;
  TConfigEngineSrv ConfigEngineSrv;
  TFicheroOpciones Opciones;

  QTabWidget* MainPageControl;
  QLabel* PanelNumConexiones;
  QTreeWidget* SessionsListView;
  QLineEdit* EngineVersionEdit;
  QLineEdit* ServerMemoryEdit;
  QLineEdit* MainAddressEdit;
  QLineEdit* MainPortEdit;
  QLineEdit* AdminAddressEdit;
  QLineEdit* AdminPortEdit;
  QLineEdit* UpTimeEdit;
  QLineEdit* TimeoutEdit;
  QLineEdit* DeadSessionIntervalEdit;
  QLineEdit* DeadSessionExpiresEdit;
  QLineEdit* MaxDeadSessionsEdit;
  QLineEdit* TempDirectoryEdit;
  QPlainTextEdit* AuthorizedAddressesMemo;
  QPlainTextEdit* BlockedAddressesMemo;
  QTableWidget* DBGrid;
  QPlainTextEdit* mNotas = nullptr;
  QLabel* PanelNumUsuarios;
  // The users page's search box (" &Buscar "), cleared by AccLimpiarUsr.
  QComboBox* luUsuario;
  QLabel* StatusPanel;
  // The status line's two lights: connection and serving.
  QLabel* ImgLedConexion;
  QLabel* ImgLedEstadoServidor;
  QTimer* TimerEstado;

 private:
  void CrearAcciones();
  QWidget* CrearPaginaEstado();
  QWidget* CrearPaginaServidor();
  QWidget* CrearPaginaUsuarios();
  void MostrarEstado();
  void MostrarConfig(bool editable);
  void LeerConfigServidor();
  void GuardarTextosConfig();
  void AbrirPaginaUsuarios();
  void CerrarPaginaUsuarios();
  // The data session on the served database (the users page's).
  void AbrirSesionBd();
  // After each connection: the one-time rename of the Equipos files;
  // errors are logged, not shown.
  void TrasConectar();
  // A maintenance operation of "Herramientas" with serving stopped.
  void OperacionDatos(TOperacionDatos operacion);
  TSinServicio ContextoSinServicio();
  TContextoCopia ContextoCopia();
  // The version check (after each connection and each restore).
  void ComprobarVersionServidor();
  void HacerCopia();
  void RestaurarCopia();
  void LeerUsuarios();
  void EditarUsuario(int modo);
  void ActualizarTitulo();
  bool Conectado() const { return SesionAdmin.Active(); }

  // <program folder>/<executable name>.ini (AdminGarventoMU.ini): "Main
  // Window" and "Admin Info".
  QString RutaIni() const;

  QString carpeta_;
  TAdminInfo adminInfo_;
  std::vector<TPerfilUsuario> perfiles_;
  bool cambiando_ = false;
  std::unique_ptr<TEstadoServidor> estado_;
  std::unique_ptr<TConfigServidor> config_;
  std::unique_ptr<engine::TEngineDatabase> baseRemota_;
  bool primerPintado_ = false;
  // The new-version question asked for a backup first.
  bool copiaPedida_ = false;
  // The search box is moving the users grid (which otherwise clears it).
  bool buscandoUsuario_ = false;
  int paginaUsuarios_ = 2;
};

}  // namespace app::admin::forms
