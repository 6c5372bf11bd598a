/*
 * Builds one list window that adapts itself to the catalogue named in the controller's definition.
 * The constructor chooses buttons, columns and extra panels by catalogue, and the pointers of
 * widgets that were not created stay null, which later methods test. The grid, the supplier
 * details and the client notes share one data source, so they follow the same current row.
 * FormShow then restores saved order and size and sets the button states from the controller.
 * Adding, editing and deleting go through the controller, which calls back to MostrarEditor when
 * it needs the editor window.
 */
#include "app/catalogues/forms/form_catalogo.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLayout>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "app/catalogues/columnas_empresa.h"
#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/catalogues/forms/ventana_lista.h"
#include "common/vista_previa_preparada.h"
#include "app/catalogues/informe_empresas.h"
#include "app/catalogues/informe_proveedores.h"
#include "common/buscar_texto.h"
#include "platform/binding/db_edit.h"
#include "platform/binding/db_memo.h"
#include "app/catalogues/logotipo_empresa.h"
#include "platform/grid/db_grid.h"

namespace catalogos::forms {

// `lista` is held by reference and must outlive the window. An empty `ini` turns off title sorting
// and the saved order and size.
TFormCatalogo::TFormCatalogo(TListaCatalogo& lista, QString ini, QWidget* owner)
    : tFormBase(owner), lista_(lista), ini_(std::move(ini)), fuente_(&lista.Tabla()) {
  setObjectName(QStringLiteral("TFormCatalogo"));
  setWindowTitle(lista_.Definicion().titulo_lista);
  const TCatalogo catalogo = lista_.Definicion().catalogo;
  // The first five positions are fixed, as the buttons are picked up by index below. Optional
  // buttons may only be appended after them.
  std::vector<std::pair<QString, QString>> botones = {{QStringLiteral("Añadir"), QStringLiteral("AccionAnadir")},
                                                      {QStringLiteral("Editar"), QStringLiteral("AccionEditar")},
                                                      {QStringLiteral("Eliminar"), QStringLiteral("AccionEliminar")},
                                                      {QStringLiteral("Imprimir"), QStringLiteral("AccionImprimir")},
                                                      {QStringLiteral("Cerrar"), QStringLiteral("AccionCerrar")}};
  // Suppliers, route clients and itineraries search their list by text.
  const bool busca = catalogo == TCatalogo::Proveedores || catalogo == TCatalogo::ClientesRuta ||
                     catalogo == TCatalogo::ItinerariosRuta;
  if (busca) {
    botones.push_back({QStringLiteral("Buscar"), QStringLiteral("BtnBuscar")});
    botones.push_back({catalogo == TCatalogo::ClientesRuta ? QStringLiteral("Repetir busqueda")
                                                           : QStringLiteral("Buscar Siguiente"),
                       QStringLiteral("BtnBuscaSiguiente")});
  }
  // One name column is the default; the branches below replace the whole set for catalogues that
  // need more. This must be finished before CrearVentanaLista, which takes the columns by move.
  std::vector<platform::grid::TGridColumn> columnas = {
      {QString::fromStdString(lista_.Definicion().campo_nombre), lista_.Definicion().titulo_columna}};
  QString nombre_grid = QStringLiteral("Grid");
  if (catalogo == TCatalogo::DepositosCombus) {
    columnas = {{QStringLiteral("DEPOSITO")}, {QStringLiteral("CONTADOR_DEPO"), {}, 150}};
  }
  if (catalogo == TCatalogo::Empresas) {
    nombre_grid = QStringLiteral("GridEmpresas");
    columnas = ColumnasEmpresa({{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                                {QStringLiteral("CIF_NIF"), QStringLiteral("C.I.F / N.I.F")}});
  }
  if (catalogo == TCatalogo::EquiposEpi) {
    nombre_grid = QStringLiteral("GridEquiposEpi");
    columnas = {{QStringLiteral("EQUIPO"), QStringLiteral("Equipo")},
                {QStringLiteral("REFERENCIA"), QStringLiteral("Referencia")},
                {QStringLiteral("TIPO"), QStringLiteral("Modelo")},
                {QStringLiteral("MEDIDA"), QStringLiteral("Talla")},
                {QStringLiteral("S_VIDA"), QStringLiteral("Valicez")},
                {QStringLiteral("PRECIO"), QStringLiteral("Precio")},
                {QStringLiteral("TipoDescuento"), QStringLiteral("% Descuento")},
                {QStringLiteral("DESCUENTO"), QStringLiteral("Descuento")},
                {QStringLiteral("BASE_IMPONIBLE"), QStringLiteral("Base Imponible")},
                {QStringLiteral("TipoImpuesto"), QStringLiteral("% Impuestos")},
                {QStringLiteral("IMPUESTOS"), QStringLiteral("Impuestos")},
                {QStringLiteral("TOTAL"), QStringLiteral("Total")},
                {QStringLiteral("S_PROVEEDOR"), QStringLiteral("Proveedor")}};
  }
  if (catalogo == TCatalogo::ClientesRuta) {
    columnas = {{QStringLiteral("CLIENTE"), QStringLiteral("Cliente")},
                {QStringLiteral("DIRECCION"), QStringLiteral("Dirección")},
                {QStringLiteral("COD_POSTAL"), QStringLiteral("Cod. Postal")},
                {QStringLiteral("POBLACION"), QStringLiteral("Población")},
                {QStringLiteral("PROVINCIA"), QStringLiteral("Provincia")},
                {QStringLiteral("TELEFONO1"), QStringLiteral("Teléfono 1")},
                {QStringLiteral("TELEFONO2"), QStringLiteral("Teléfono 2")},
                {QStringLiteral("FAX"), QStringLiteral("Fax")},
                {QStringLiteral("MOVIL"), QStringLiteral("Movil")},
                {QStringLiteral("E_MAIL"), QStringLiteral("E-Mail")}};
  }
  const TVentanaLista v =
      CrearVentanaLista(*this, botones, QStringLiteral("PnlNumReg"), nombre_grid, fuente_, std::move(columnas));
  if (catalogo == TCatalogo::ClientesRuta) {
    // The current client's notes below the list.
    auto* notas = new platform::binding::TDBMemo(this);
    notas->setObjectName(QStringLiteral("DbmNotas"));
    // Bound to the grid's data source, so the memo changes with the selected client. It is made
    // read-only both at the binding and in the widget, since the notes are only displayed here.
    notas->SetDataSource(&fuente_);
    notas->SetDataField(QStringLiteral("NOTAS"));
    notas->SetDataReadOnly(true);
    notas->setReadOnly(true);
    notas->setMaximumHeight(90);
    layout()->addWidget(notas);
  }
  anadir_ = v.botones[0];
  editar_ = v.botones[1];
  eliminar_ = v.botones[2];
  imprimir_ = v.botones[3];
  // Kept in a local because, unlike the others, this button is never enabled, disabled or read
  // after the constructor.
  QPushButton* cerrar = v.botones[4];
  if (lista_.Definicion().pistas_registro) {
    anadir_->setToolTip(QStringLiteral("Añadir un registro"));
    editar_->setToolTip(QStringLiteral("Editar un Registro"));
    eliminar_->setToolTip(QStringLiteral("Eliminar un Registro"));
  }
  num_reg_ = v.contador;
  grid_ = v.grid;
  // Indices 5 and 6 exist only when the search buttons were appended above, so this must use the
  // same condition. For other catalogues both pointers stay null.
  if (busca) {
    buscar_ = v.botones[5];
    buscar_siguiente_ = v.botones[6];
    buscar_->setToolTip(QStringLiteral("Buscar Registro"));
    connect(buscar_, &QPushButton::clicked, this, [this] { Buscar(common::TFormBuscarTexto::kNuevaBusqueda); });
    connect(buscar_siguiente_, &QPushButton::clicked, this,
            [this] { Buscar(common::TFormBuscarTexto::kRepetirBusqueda); });
  }
  if (catalogo == TCatalogo::Proveedores) CrearDetalleProveedor();
  if (catalogo == TCatalogo::Empresas) {
    // Needs grid_, so it can only be made after the window's parts have been picked up. The saved
    // layout itself is applied later, in FormShow.
    columnas_ = std::make_unique<TDisposicionColumnas>(lista_.Contexto(), *grid_, QStringLiteral("GridEmpresas"),
                                                       QStringLiteral("fConfigGridEmpresas"));
    auto* ocultar = new QPushButton(QStringLiteral("Ocultar / Visualizar Columnas"), this);
    ocultar->setObjectName(QStringLiteral("AccionOcultarVisualizarColumnas"));
    layout()->addWidget(ocultar);
    connect(ocultar, &QPushButton::clicked, this, [this] { columnas_->OcultarVisualizar(this); });
  }
  if (lista_.Definicion().catalogo == TCatalogo::Empresas) {
    logotipo_ = new QLabel(this);
    logotipo_->setObjectName(QStringLiteral("Logotipo"));
    logotipo_->setToolTip(QStringLiteral("Doble Click para capturar imagen"));
    logotipo_->setFixedHeight(122);
    logotipo_->setScaledContents(true);
    layout()->addWidget(logotipo_);
    // QLabel has no double-click signal, so the window watches the label's events and handles them
    // in eventFilter.
    logotipo_->installEventFilter(this);
  }
  MenuEmergente(*grid_, {anadir_, editar_, eliminar_, nullptr, imprimir_});
  connect(anadir_, &QPushButton::clicked, this, &TFormCatalogo::Anadir);
  connect(editar_, &QPushButton::clicked, this, &TFormCatalogo::Editar);
  connect(eliminar_, &QPushButton::clicked, this, &TFormCatalogo::Eliminar);
  connect(imprimir_, &QPushButton::clicked, this, &TFormCatalogo::Imprimir);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  // The double click obeys the edit button's state, so a list where editing is disabled does not
  // open the editor.
  connect(grid_, &platform::grid::TDBGrid::DblClick, this, [this] {
    if (editar_->isEnabled()) Editar();
  });
  connect(grid_, &platform::grid::TDBGrid::TitleClick, this, [this](int, const QString& campo) {
    // Orden() is asked at each click; for catalogues without a title order it gives null and the
    // click does nothing.
    if (Orden() != nullptr) ClickTitulo(ini_, *Orden(), lista_.Tabla(), campo.toStdString());
  });
}

// Returning true stops the double click from reaching the label. Cancelling the file dialog yields
// an empty path, which CapturarLogotipo ignores.
bool TFormCatalogo::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == logotipo_ && evento->type() == QEvent::MouseButtonDblClick) {
    CapturarLogotipo(QFileDialog::getOpenFileName(this, QStringLiteral("Logotipo"), QString(),
                                                  QStringLiteral("Imágenes (*.jpg *.jpeg *.png *.bmp)")));
    return true;
  }
  return tFormBase::eventFilter(objeto, evento);
}

// Does nothing for catalogues without a logo label. After storing, the picture is read back
// through the table, so the label shows what the current record holds rather than the chosen file.
void TFormCatalogo::CapturarLogotipo(const QString& fichero) {
  if (logotipo_ == nullptr || fichero.isEmpty()) return;
  GuardarLogotipo(lista_.Tabla(), fichero);
  logotipo_->setPixmap(QPixmap::fromImage(LogotipoActual(lista_.Tabla())));
}

// Null means the catalogue has no title sorting, either because it is neither of the two below or
// because there is no settings file to keep the order in. Callers must test it before use.
const TOrdenTitulos* TFormCatalogo::Orden() const {
  if (ini_.isEmpty()) return nullptr;
  switch (lista_.Definicion().catalogo) {
    case TCatalogo::Empresas:
      return &OrdenEmpresas();
    case TCatalogo::EquiposEpi:
      return &OrdenEquiposEpi();
    default:
      return nullptr;
  }
}

void TFormCatalogo::resizeEvent(QResizeEvent* evento) {
  tFormBase::resizeEvent(evento);
  // mostrado_ is still false during construction and the first resize in FormShow, so those early
  // sizes do not overwrite the saved one. The braces give height before width, the reverse of
  // resize().
  if (mostrado_ && !ini_.isEmpty() && lista_.Definicion().catalogo == TCatalogo::Empresas) {
    GuardarTamanoEmpresas(ini_, {height(), width()});
  }
}

// Detaches the grid while fuente_ still exists: members are destroyed before the base class
// deletes the child widgets.
TFormCatalogo::~TFormCatalogo() { grid_->SetDataSource(nullptr); }

void TFormCatalogo::FormShow() {
  // The saved order and size are restored only on the first show, so showing the window again
  // keeps what the user has changed since. The minimum size is set before the resize, so a smaller
  // saved size is raised to it.
  if (!mostrado_ && Orden() != nullptr) {
    AplicarOrdenGuardado(ini_, *Orden(), lista_.Tabla(), lista_.Tabla().IndexName());
    if (lista_.Definicion().catalogo == TCatalogo::Empresas) {
      const TTamanoVentana t = LeerTamanoEmpresas(ini_);
      setMinimumSize(kAnchoMinimoEmpresas, kAltoMinimoEmpresas);
      resize(t.ancho, t.alto);
    }
  }
  // Set after the restore above, because from here on resizeEvent saves the size of the companies'
  // window.
  mostrado_ = true;
  if (columnas_ != nullptr) columnas_->Aplicar();
  // Repeating a search makes no sense before a first one, so the button waits until Buscar has
  // run.
  if (buscar_siguiente_ != nullptr) buscar_siguiente_->setEnabled(false);
  if (logotipo_ != nullptr) logotipo_->setPixmap(QPixmap::fromImage(LogotipoActual(lista_.Tabla())));
  // The controller decides what is allowed; the handlers of editing, deleting and printing later
  // check the button state set here.
  const TAccionesLista a = lista_.Acciones();
  anadir_->setEnabled(a.anadir);
  editar_->setEnabled(a.editar);
  eliminar_->setEnabled(a.eliminar);
  imprimir_->setEnabled(a.imprimir);
  num_reg_->setText(lista_.NumRegistros());
}

void TFormCatalogo::CrearDetalleProveedor() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlDetalle"));
  auto* rejilla = new QGridLayout(panel);
  // Each entry gives the widget's object name, the table field and the label. The object name is
  // what Detalle looks up, so renaming one breaks its callers.
  const struct {
    const char* nombre;
    const char* campo;
    const char* etiqueta;
  } detalles[] = {
      {"EditNif", "NIF", "NIF"},                    {"EditDireccion", "DIRECCION", "Dirección"},
      {"EditPoblacion", "POBLACION", "Población"},  {"EditCodPostal", "COPOSTAL", "Cod. Postal"},
      {"EditProvincia", "PROVINCIA", "Provincia"},  {"EditTelefono", "TELEFONO", "Teléfono"},
      {"EditFax", "FAX", "Fax"},                    {"EditNumCuenta", "NUM_CUENTA", "Num. Cuenta"},
      {"EditTipoRecambio", "TIPO_RECAMBIO", "Tipo Repuesto"}, {"EditEmail", "EMAL", "E-Mail"},
      {"EditWeb", "WEB", "Web"},                    {"EditObservaciones", "OBSERVACIONES", "Observaciones"},
  };
  // Places two label and edit pairs per row. Entry 3, "EditCodPostal", goes to row 3 / 2 = 1, with
  // its label in column 2 and its edit in column 3; the twelve entries fill rows 0 to 5.
  int n = 0;
  for (const auto& d : detalles) {
    auto* edit = new platform::binding::TDBEdit(panel);
    edit->setObjectName(QString::fromLatin1(d.nombre));
    edit->SetDataSource(&fuente_);
    edit->SetDataField(QString::fromLatin1(d.campo));
    edit->SetDataReadOnly(true);
    edit->setReadOnly(true);
    edit->setFrame(false);
    // The labels contain accented letters and are decoded as UTF-8, while the object and field
    // names are plain ASCII.
    rejilla->addWidget(new QLabel(QString::fromUtf8(d.etiqueta), panel), n / 2, (n % 2) * 2);
    rejilla->addWidget(edit, n / 2, (n % 2) * 2 + 1);
    ++n;
  }
  layout()->addWidget(panel);
}

// Searches all descendants of the window by object name. It returns null when no line edit has
// that name, as happens with the "Edit..." names outside the suppliers' list.
QLineEdit* TFormCatalogo::Detalle(const QString& nombre) const { return findChild<QLineEdit*>(nombre); }

void TFormCatalogo::Buscar(int modo) {
  // With no records the search stops here, and the repeat button keeps its state.
  if (!common::HayRegistros(lista_.Tabla().RecordCount())) return;
  BusquedaTexto(*this).Buscar(lista_.Tabla(), modo, lista_.Definicion().titulo_lista);
  // Enabled after any search that ran, whether or not it found a match.
  if (buscar_siguiente_ != nullptr) buscar_siguiente_->setEnabled(true);
}

void TFormCatalogo::Imprimir() {
  // Imprimir is public and can be called without the button, so the button's state is checked
  // again here.
  if (!imprimir_->isEnabled()) return;
  switch (lista_.Definicion().catalogo) {
    case TCatalogo::Empresas:
      // The companies' report receives only the name of the current index, so it can follow the
      // order on screen; the suppliers' report receives the table itself.
      common::MostrarVistaPreviaPreparada(InformeEmpresas(lista_.Contexto(), lista_.Tabla().IndexName()),
                                  QStringLiteral("Listado de Empresas"));
      break;
    case TCatalogo::Proveedores:
      common::MostrarVistaPreviaPreparada(InformeProveedores(lista_.Contexto(), lista_.Tabla()), QStringLiteral("Proveedores"));
      break;
    default:
      if (lista_.ImprimirLista) lista_.ImprimirLista();  // a module's own list, else nothing
      break;
  }
}

// The editor belongs to the controller and is only borrowed while the local window is shown.
void TFormCatalogo::MostrarEditor(TEditorCatalogo& editor) {
  TFormEdCatalogo ventana(editor, this);
  ventana.ShowModal();
}

void TFormCatalogo::Anadir() {
  lista_.Anadir([this](TEditorCatalogo& e) { MostrarEditor(e); });
  // The counter is read again after the controller returns, even if the user cancelled, so it
  // needs no result from the editor.
  num_reg_->setText(lista_.NumRegistros());
}

void TFormCatalogo::Editar() {
  // Enter and the double click also lead here, so the disabled state must hold for them as well as
  // for the button. The counter is left alone because editing does not add or remove rows.
  if (!editar_->isEnabled()) return;
  lista_.Editar([this](TEditorCatalogo& e) { MostrarEditor(e); });
}

void TFormCatalogo::Eliminar() {
  if (!eliminar_->isEnabled()) return;
  // Deletion receives the same callback as adding and editing, so the controller can show the
  // record in the editor window as part of it.
  lista_.Eliminar([this](TEditorCatalogo& e) { MostrarEditor(e); });
  num_reg_->setText(lista_.NumRegistros());
}

void TFormCatalogo::keyPressEvent(QKeyEvent* evento) {
  // The callbacks go in the order add, delete, edit. Keys that TeclaDeLista does not take pass to
  // the base class, which keeps the dialog's normal keyboard behaviour.
  if (!TeclaDeLista(*evento, [this] { Anadir(); }, [this] { Eliminar(); }, [this] { Editar(); })) {
    tFormBase::keyPressEvent(evento);
  }
}

}  // namespace catalogos::forms
