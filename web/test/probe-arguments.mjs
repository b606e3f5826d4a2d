// The page's script starts the program without arguments; the startup probe's come in through
// its entry function, in the call of main that Qt's loader makes. Run in the page before its
// scripts (page.addInitScript(passArguments, argv)).
export function passArguments(argv) {
    let entry;
    Object.defineProperty(window, 'vantrel_entry', {
        configurable: true,
        get: () => entry,
        set: (original) => {
            entry = (config) => original(config).then((instance) => {
                const callMain = instance.callMain;
                instance.callMain = () => callMain(argv);
                return instance;
            });
        },
    });
}
